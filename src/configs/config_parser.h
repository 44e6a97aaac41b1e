#pragma once

// Configuration values are JSON text. A value type T is read through its fields when it has them
// (engine::VisitField: bool, whole numbers, floats, strings, enumerations by name, structs with
// Visit, vectors of these), strictly, so that an integer that does not fit its field is an
// error, not a wrap; any other T through nlohmann's from_json, where int32 members should be read
// with ReadConfigInt32.
//
// The JSON may name a type with "$type" (values come from the remote server too): only the names
// the property lists in its attribute's Types are taken, and removed before reading; anything
// else fails the value.

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "configs/config_json_reader.h"

namespace corvane {

class ConfigParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A whole number that fits a 32-bit field; anything else (a fraction, a string, 2^31) is refused.
inline std::int32_t ReadConfigInt32(const nlohmann::json& value, std::string_view what) {
  constexpr auto low = std::numeric_limits<std::int32_t>::min();
  constexpr auto high = std::numeric_limits<std::int32_t>::max();
  const auto refuse = [&] {
    return ConfigParseError(std::string(what) + ": expected a whole number from " +
                            std::to_string(low) + " to " + std::to_string(high) + ", got " +
                            value.dump());
  };
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) throw refuse();
    return static_cast<std::int32_t>(value.get<std::uint64_t>());
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number < low || number > high) throw refuse();
    return static_cast<std::int32_t>(number);
  }
  if (value.is_number_float()) {
    const double number = value.get<double>();
    if (std::trunc(number) != number || number < low || number > high) throw refuse();
    return static_cast<std::int32_t>(number);
  }
  throw refuse();
}

template <typename T>
concept ConfigFieldValue = requires(engine::FieldVisitor& visitor, T& value) {
  engine::VisitField(visitor, "", value);
};

// The document as the value's converter gets it.
template <typename T>
T ConvertConfigJson(const nlohmann::json& document) {
  if constexpr (ConfigFieldValue<T>) {
    T value{};
    ConfigJsonReader reader(document);
    engine::VisitField(reader, "", value);
    return value;
  } else {
    try {
      return document.get<T>();
    } catch (const nlohmann::json::exception& error) {
      throw ConfigParseError(error.what());
    }
  }
}

class IConfigParser {
 public:
  virtual ~IConfigParser() = default;
  // The JSON of `text` with its "$type" members checked against `types` and removed. Throws
  // ConfigParseError.
  [[nodiscard]] virtual nlohmann::json ParseDocument(std::string_view text,
                                                     std::span<const std::string> types) const = 0;
};

class Parser final : public IConfigParser {
 public:
  [[nodiscard]] nlohmann::json ParseDocument(std::string_view text,
                                             std::span<const std::string> types) const override;

  template <typename T>
  [[nodiscard]] T ParseJson(std::string_view text, std::span<const std::string> types = {}) const {
    return ConvertConfigJson<T>(ParseDocument(text, types));
  }
};

template <typename T>
T ParseConfigJson(std::string_view text) {
  return Parser().ParseJson<T>(text);
}

}  // namespace corvane
