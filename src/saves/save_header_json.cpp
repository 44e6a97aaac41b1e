/*
 * Converts a save's header between SerializationHeader and its JSON object. HeaderDate lists the
 * date for the field visitors, so WriteSaveFields and ReadSaveFields handle it, while the version
 * goes through code of its own because it may be a number or decimal text. ReadHeader runs
 * HeaderVersion first, and what that throws ends the read before the date is looked at.
 */
#include "saves/save_header_json.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "saves/save_format_error.h"
#include "saves/save_json_fields.h"

namespace corvane {

namespace {

using Json = nlohmann::ordered_json;

struct HeaderDate {
  DateTime saveDate = kMinDateTime;

  void Visit(SaveFieldVisitor& visitor) { VisitSaveField(visitor, kSaveDateKey, saveDate); }
};

// The whole text must be digits, with an optional minus: "8" gives 8, while "8a" stops at the "a"
// and gives none. "2147483648" makes from_chars report a range error, so it gives none too.
[[nodiscard]] std::optional<std::int32_t> DecimalVersion(const std::string& text) {
  std::int32_t version = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, version);
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  return version;
}

[[nodiscard]] std::optional<std::int32_t> NumberVersion(const Json& value) {
  // Unsigned is tested first because is_number_integer is true for unsigned values as well, and a
  // huge one read as int64 would wrap to a negative number.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
      return static_cast<std::int32_t>(number);
    }
  } else if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number >= std::numeric_limits<std::int32_t>::min() &&
        number <= std::numeric_limits<std::int32_t>::max()) {
      return static_cast<std::int32_t>(number);
    }
  }
  return std::nullopt;
}

}  // namespace

nlohmann::ordered_json HeaderJson(const SerializationHeader& header) {
  // Visit takes its members by mutable reference, so the const header's date is copied first.
  HeaderDate date{header.saveTimestamp};
  Json json = WriteSaveFields([&date](SaveFieldVisitor& visitor) { date.Visit(visitor); });
  json[std::string(kSerializationVersionKey)] = header.version;
  return json;
}

std::int32_t HeaderVersion(const nlohmann::ordered_json& header) {
  if (!header.is_object()) {
    throw SaveFormatError(fmt::format("Save header is a {}, not an object", header.type_name()));
  }
  const auto found = header.find(kSerializationVersionKey);
  if (found == header.end()) throw SaveFormatError("Save header has no serializationVersion");
  const std::optional<std::int32_t> version =
      found->is_string() ? DecimalVersion(found->get_ref<const std::string&>())
                         : NumberVersion(*found);
  if (!version) {
    throw SaveFormatError("Save header's serializationVersion is not a 32-bit integer");
  }
  return *version;
}

SerializationHeader ReadHeader(const nlohmann::ordered_json& header) {
  const std::int32_t version = HeaderVersion(header);
  // HeaderVersion has already proved that this is an object.
  if (header.contains("$type")) {
    throw SaveFormatError("Save header has a \"$type\" member, which only a component may have");
  }
  HeaderDate date;
  ReadSaveFields(header, "Save header",
                 [&date](SaveFieldVisitor& visitor) { date.Visit(visitor); });
  return {date.saveDate, version};
}

}  // namespace corvane
