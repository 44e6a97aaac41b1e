#pragma once

// Configuration values are JSON text. A value type T is read through nlohmann's from_json for T;
// integers go through ReadConfigInt32 so that a number that does not fit is an error, not a wrap.

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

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
T ParseConfigJson(std::string_view text) {
  try {
    return nlohmann::json::parse(text).get<T>();
  } catch (const nlohmann::json::exception& error) {
    throw ConfigParseError(error.what());
  }
}

}  // namespace corvane
