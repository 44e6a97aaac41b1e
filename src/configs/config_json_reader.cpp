/*
 * Copies values from a parsed JSON tree into the fields it is asked for, and throws
 * ConfigParseError with the value's path when the kind or range is wrong. A stack of levels holds
 * the current node and its path: the Begin methods push, the End methods pop, and the Field
 * methods that read look their member up in the top level. A missing or null member leaves the
 * target unchanged, so its earlier value acts as the default. Levels point into the tree, which
 * must outlive the reader.
 */
#include "configs/config_json_reader.h"

#include <cctype>
#include <cmath>
#include <limits>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "configs/config_parser.h"

namespace corvane {

namespace {

bool EqualNoCase(std::string_view left, std::string_view right) {
  if (left.size() != right.size()) return false;
  for (std::size_t index = 0; index < left.size(); ++index) {
    if (std::tolower(static_cast<unsigned char>(left[index])) !=
        std::tolower(static_cast<unsigned char>(right[index])))
      return false;
  }
  return true;
}

}  // namespace

ConfigJsonReader::ConfigJsonReader(const nlohmann::json& root) {
  levels.push_back({&root, ""});
}

// An empty name stands for the current node itself, which lets a plain number in an array be read
// after BeginElement. A missing member, an explicit null and a parent that is no object all give
// nullptr.
const nlohmann::json* ConfigJsonReader::Member(std::string_view name) const {
  const nlohmann::json& current = *levels.back().node;
  const nlohmann::json* found = &current;
  if (!name.empty()) {
    if (!current.is_object()) return nullptr;
    const auto member = current.find(std::string(name));
    if (member == current.end()) return nullptr;
    found = &*member;
  }
  return found->is_null() ? nullptr : found;
}

// Under the path "levels[2]", the name "reward" gives "levels[2].reward" and an empty name gives
// "levels[2]". At the root an empty name gives "the value".
std::string ConfigJsonReader::PathOf(std::string_view name) const {
  const std::string& base = levels.back().path;
  if (name.empty()) return base.empty() ? "the value" : base;
  return base.empty() ? std::string(name) : base + "." + std::string(name);
}

void ConfigJsonReader::Refuse(std::string_view name, std::string_view expected,
                              const nlohmann::json& got) const {
  throw ConfigParseError(
      fmt::format("{}: expected {}, got {}", PathOf(name), expected, got.dump()));
}

double ConfigJsonReader::Number(std::string_view name, const nlohmann::json& value) const {
  // Whole numbers pass as well, so 3 is read as 3.0; beyond 2^53 they may be rounded.
  if (!value.is_number()) Refuse(name, "a number", value);
  return value.get<double>();
}

void ConfigJsonReader::Field(std::string_view name, bool& value) {
  const nlohmann::json* found = Member(name);
  if (found == nullptr) return;
  if (!found->is_boolean()) Refuse(name, "true or false", *found);
  value = found->get<bool>();
}

void ConfigJsonReader::Field(std::string_view name, std::int32_t& value) {
  const nlohmann::json* found = Member(name);
  if (found == nullptr) return;
  value = ReadConfigInt32(*found, PathOf(name));
}

void ConfigJsonReader::Field(std::string_view name, std::int64_t& value) {
  const nlohmann::json* found = Member(name);
  if (found == nullptr) return;
  // The JSON library parses non-negative integers as unsigned, so 9223372036854775808, one above
  // the signed maximum, arrives here and is refused instead of turning negative.
  if (found->is_number_unsigned()) {
    if (found->get<std::uint64_t>() >
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      Refuse(name, "a whole number that fits 64 bits", *found);
    value = static_cast<std::int64_t>(found->get<std::uint64_t>());
    return;
  }
  // 5.0 is refused although it is whole, since the library holds it as a floating-point number.
  if (!found->is_number_integer()) Refuse(name, "a whole number", *found);
  value = found->get<std::int64_t>();
}

void ConfigJsonReader::Field(std::string_view name, float& value) {
  const nlohmann::json* found = Member(name);
  if (found == nullptr) return;
  const double number = Number(name, *found);
  // Checked before the cast, because converting a double outside float's range is undefined; 1e39
  // is refused here.
  if (std::abs(number) > static_cast<double>(std::numeric_limits<float>::max()))
    Refuse(name, "a number that fits a float", *found);
  value = static_cast<float>(number);
}

void ConfigJsonReader::Field(std::string_view name, double& value) {
  const nlohmann::json* found = Member(name);
  if (found == nullptr) return;
  value = Number(name, *found);
}

void ConfigJsonReader::Field(std::string_view name, std::string& value) {
  const nlohmann::json* found = Member(name);
  if (found == nullptr) return;
  if (!found->is_string()) Refuse(name, "a string", *found);
  value = found->get<std::string>();
}

// This overload and the five after it throw without looking for the member, so a structure with
// such a field cannot be read even if the JSON leaves it out.
void ConfigJsonReader::Field(std::string_view name, glm::vec2&) {
  throw ConfigParseError(PathOf(name) + ": vectors are not configuration values");
}
void ConfigJsonReader::Field(std::string_view name, glm::vec3&) {
  throw ConfigParseError(PathOf(name) + ": vectors are not configuration values");
}
void ConfigJsonReader::Field(std::string_view name, glm::vec4&) {
  throw ConfigParseError(PathOf(name) + ": vectors are not configuration values");
}
void ConfigJsonReader::Field(std::string_view name, glm::quat&) {
  throw ConfigParseError(PathOf(name) + ": rotations are not configuration values");
}
void ConfigJsonReader::Field(std::string_view name, const engine::ReferenceField&) {
  throw ConfigParseError(PathOf(name) + ": object references are not configuration values");
}
void ConfigJsonReader::Field(std::string_view name, engine::TemplateRef&) {
  throw ConfigParseError(PathOf(name) + ": templates are not configuration values");
}

// Enumerations by name, in any letter case, or by their number.
void ConfigJsonReader::Field(std::string_view name, const engine::EnumField& field) {
  const nlohmann::json* found = Member(name);
  if (found == nullptr) return;
  for (const engine::EnumName& entry : field.names) {
    const bool byName = found->is_string() && EqualNoCase(found->get<std::string>(), entry.name);
    // A number counts only if the table lists it, and the string "1" is not taken for the number
    // 1.
    const bool byNumber = found->is_number_integer() && found->get<std::int64_t>() == entry.value;
    if (byName || byNumber) {
      field.value = entry.value;
      return;
    }
  }
  std::string names;
  for (const engine::EnumName& entry : field.names)
    names += (names.empty() ? "" : ", ") + std::string(entry.name);
  Refuse(name, "one of " + names, *found);
}

// On false no level was pushed, so EndStruct must not follow: it pops unconditionally and would
// remove the parent's level.
bool ConfigJsonReader::BeginStruct(std::string_view name) {
  const nlohmann::json* found = Member(name);
  if (found == nullptr) return false;
  if (!found->is_object()) Refuse(name, "an object", *found);
  levels.push_back({found, name.empty() ? levels.back().path : PathOf(name)});
  return true;
}

void ConfigJsonReader::EndStruct() {
  levels.pop_back();
}

// An empty array gives 0 and still pushes a level that EndArray must pop; nullopt means nothing
// was pushed.
std::optional<std::size_t> ConfigJsonReader::BeginArray(std::string_view name, std::size_t) {
  const nlohmann::json* found = Member(name);
  if (found == nullptr) return std::nullopt;
  if (!found->is_array()) Refuse(name, "an array", *found);
  levels.push_back({found, name.empty() ? levels.back().path : PathOf(name)});
  return found->size();
}

void ConfigJsonReader::BeginElement(std::size_t index) {
  const Level& array = levels.back();
  // `index` must be below the size BeginArray returned, as this lookup does not check it. Element
  // 2 of "rewards" gets the path "rewards[2]".
  levels.push_back({&(*array.node)[index], fmt::format("{}[{}]", array.path, index)});
}

void ConfigJsonReader::EndElement() {
  // Has to run before the next BeginElement, which takes the top level to be the array.
  levels.pop_back();
}

void ConfigJsonReader::EndArray() {
  levels.pop_back();
}

}  // namespace corvane
