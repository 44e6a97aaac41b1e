/*
 * Walks a save's JSON tree in two mirrored recursions. On the way out, tagged dates and non-finite
 * doubles become readable tag objects, and objects and arrays are rebuilt around them in the same
 * order. On the way back, an object whose sole member is a known tag is turned into the value it
 * names, and a malformed tag throws with the path that led to it. Both directions count levels
 * from 0 at the root and share one limit.
 */
#include "saves/save_extended_json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "saves/date_time.h"
#include "saves/date_time_json.h"
#include "saves/save_bson.h"
#include "saves/save_format_error.h"

namespace corvane {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kNumberLong = "$numberLong";
// Only read back: a plain integer stays a JSON number when writing.
constexpr std::string_view kNumberInt = "$numberInt";
constexpr std::string_view kNumberDouble = "$numberDouble";

[[nodiscard]] Json Member(std::string_view key, Json value) {
  Json object = Json::object();
  object[std::string(key)] = std::move(value);
  return object;
}

[[nodiscard]] bool IsSingle(const Json& value, std::string_view key) {
  // The size is checked before begin() is used, since an empty object has no first key. A second
  // member beside the tag makes it an ordinary object.
  return value.is_object() && value.size() == 1 && value.begin().key() == key;
}

void CheckDepth(int depth) {
  // A value at exactly kMaxSaveDepth passes; the limit keeps the recursion, and so the stack,
  // bounded.
  if (depth > kMaxSaveDepth) {
    throw SaveFormatError(fmt::format("Save nests deeper than {} levels", kMaxSaveDepth));
  }
}

Json ToExtended(const Json& json, int depth) {
  CheckDepth(depth);
  // Asked before the object branch, which would otherwise copy the tag's inner value as an
  // ordinary member.
  if (IsTaggedDateTime(json)) {
    const std::int64_t milliseconds = TaggedMilliseconds(json);
    const DateTime value = DateTimeFromMilliseconds(milliseconds);
    if (IsSaveDateTime(value)) return Member(kDateTimeTag, FormatIso8601(value));
    return Member(kDateTimeTag, Member(kNumberLong, std::to_string(milliseconds)));
  }
  // JSON has no spelling for these, and dump() would write them as null.
  if (json.is_number_float() && !std::isfinite(json.get<double>())) {
    const double number = json.get<double>();
    return Member(kNumberDouble, std::isnan(number) ? "NaN"
                                 : number > 0       ? "Infinity"
                                                    : "-Infinity");
  }
  if (json.is_object()) {
    Json object = Json::object();
    for (const auto& member : json.items())
      object[member.key()] = ToExtended(member.value(), depth + 1);
    return object;
  }
  if (json.is_array()) {
    Json array = Json::array();
    for (const Json& element : json)
      array.push_back(ToExtended(element, depth + 1));
    return array;
  }
  return json;
}

template <typename Integer>
[[nodiscard]] std::optional<Integer> ParseInteger(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  Integer number = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no leading space or plus sign and stops at the first foreign character, so
  // "12a" leaves stop short of end and is refused; "2147483648" as a 32-bit integer gives an
  // out-of-range error.
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return number;
}

[[noreturn]] void Malformed(const std::string& pointer, std::string_view what) {
  throw SaveFormatError(fmt::format("{}: malformed {}", pointer.empty() ? "/" : pointer, what));
}

Json DateFromExtended(const Json& tag, const std::string& pointer) {
  if (tag.is_string()) {
    const std::optional<DateTime> value = ParseIso8601(tag.get_ref<const std::string&>());
    if (!value) Malformed(pointer, "$date: not an ISO 8601 date-time of the years 0001 to 9999");
    return TaggedDateTime(*value);
  }
  // The parser stores non-negative integers as unsigned, and is_number_integer() is true for those
  // too, so they are range-checked here first: above the signed 64-bit maximum the cast would turn
  // negative.
  if (tag.is_number_unsigned()) {
    if (tag.get<std::uint64_t>() >
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      Malformed(pointer, "$date: milliseconds out of range");
    }
    return TaggedDateTime(static_cast<std::int64_t>(tag.get<std::uint64_t>()));
  }
  if (tag.is_number_integer()) return TaggedDateTime(tag.get<std::int64_t>());
  if (IsSingle(tag, kNumberLong)) {
    if (const auto milliseconds = ParseInteger<std::int64_t>(tag.begin().value())) {
      return TaggedDateTime(*milliseconds);
    }
  }
  Malformed(pointer, "$date");
}

Json DoubleFromExtended(const Json& text, const std::string& pointer) {
  // A value that is not a string equals none of these, skips the block below and ends in
  // Malformed.
  if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (text == "Infinity") return std::numeric_limits<double>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
  if (text.is_string()) {
    const std::string& digits = text.get_ref<const std::string&>();
    double number = 0.0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, number);
    if (!digits.empty() && error == std::errc() && stop == end) return number;
  }
  Malformed(pointer, "$numberDouble");
}

Json FromExtended(const Json& json, const std::string& pointer, int depth) {
  CheckDepth(depth);
  if (IsSingle(json, kDateTimeTag)) return DateFromExtended(json.begin().value(), pointer);
  if (IsSingle(json, kNumberLong)) {
    if (const auto number = ParseInteger<std::int64_t>(json.begin().value())) return *number;
    Malformed(pointer, "$numberLong");
  }
  if (IsSingle(json, kNumberInt)) {
    if (const auto number = ParseInteger<std::int32_t>(json.begin().value())) return *number;
    Malformed(pointer, "$numberInt");
  }
  if (IsSingle(json, kNumberDouble)) return DoubleFromExtended(json.begin().value(), pointer);
  if (json.is_object()) {
    Json object = Json::object();
    for (const auto& member : json.items()) {
      // The path grows with each level, so the second element of a list "items" at the root is
      // reported as "/items/1".
      object[member.key()] = FromExtended(member.value(), pointer + "/" + member.key(), depth + 1);
    }
    return object;
  }
  if (json.is_array()) {
    Json array = Json::array();
    for (std::size_t index = 0; index < json.size(); ++index) {
      array.push_back(FromExtended(json[index], pointer + "/" + std::to_string(index), depth + 1));
    }
    return array;
  }
  return json;
}

}  // namespace

nlohmann::ordered_json ToExtendedJson(const nlohmann::ordered_json& json) {
  return ToExtended(json, 0);
}

nlohmann::ordered_json FromExtendedJson(const nlohmann::ordered_json& json) {
  return FromExtended(json, "", 0);
}

}  // namespace corvane
