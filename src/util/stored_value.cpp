/*
 * Converts bools and enumeration values to the text kept in the settings store and back. NameOf
 * and ValueOf scan a name table in opposite directions; for StoredValue, an empty result ends in
 * an exception when writing and in a warning plus the default when reading.
 */
#include "util/stored_value.h"

#include <stdexcept>

#include <fmt/core.h>

#include "engine/log/log.h"

namespace corvane::stored_value_detail {

std::string FullKey(std::string_view key) {
  return "local:" + std::string(key);
}

std::string_view BoolText(bool value) {
  return value ? "True" : "False";
}

bool ParseBool(std::string_view text) {
  // The match is exact: "true" or "1" reads as false, with no warning.
  return text == "True";
}

std::optional<std::string_view> NameOf(std::span<const engine::EnumName> names,
                                       std::int64_t value) {
  // When two entries share a value, the first in the table gives the name.
  for (const engine::EnumName& entry : names) {
    if (entry.value == value) return entry.name;
  }
  return std::nullopt;
}

std::optional<std::int64_t> ValueOf(std::span<const engine::EnumName> names,
                                    std::string_view name) {
  for (const engine::EnumName& entry : names) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

void WarnUnknownName(std::string_view fullKey, std::string_view text) {
  engine::log::Warning("StoredValue: {} holds unknown value \"{}\"; using the default", fullKey,
                       text);
}

void ThrowUnnamedValue(std::string_view fullKey, std::int64_t value) {
  throw std::invalid_argument(
      fmt::format("StoredValue: value {} has no name to store under {}", value, fullKey));
}

}  // namespace corvane::stored_value_detail
