#include "wallet/amount.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/core.h>

namespace corvane {

namespace {

// Ties to the even neighbour (the default rounding mode), as the text form wants.
double RoundHalfEven(double value) {
  return std::nearbyint(value);
}

std::int32_t TruncateToInt32(double value) {
  if (std::isnan(value)) return 0;
  constexpr double low = std::numeric_limits<std::int32_t>::min();
  if (value <= low) return std::numeric_limits<std::int32_t>::min();
  // Only values below 1000 come here, so the top of the range is never passed.
  return static_cast<std::int32_t>(std::trunc(value));
}

}  // namespace

int Amount::CompareTo(Amount other) const {
  if (value < other.value) return -1;
  if (value > other.value) return 1;
  if (value == other.value) return 0;
  const bool thisIsNan = std::isnan(value);
  const bool otherIsNan = std::isnan(other.value);
  if (thisIsNan == otherIsNan) return 0;
  return thisIsNan ? -1 : 1;
}

int Amount::CompareTo(const std::any& other) const {
  if (!other.has_value()) return 1;
  const auto* amount = std::any_cast<Amount>(&other);
  if (amount == nullptr) throw std::invalid_argument("Object must be of type Amount");
  return CompareTo(*amount);
}

bool Amount::Equals(const std::any& other) const {
  const auto* amount = std::any_cast<Amount>(&other);
  return amount != nullptr && Equals(*amount);
}

std::size_t Amount::Hash() const {
  // Equal amounts hash alike: every not-a-number is one value here.
  if (std::isnan(value)) return std::hash<double>{}(std::numeric_limits<double>::quiet_NaN());
  return std::hash<double>{}(value);
}

std::string Amount::ToString() const {
  if (!(value >= 1000.0)) return std::to_string(TruncateToInt32(value));
  double scaled = value;
  std::size_t power = 0;
  // The rounded value decides, so 999.6 thousand moves on to millions instead of "1000.00k".
  while (power < Postfixes.size() && RoundHalfEven(scaled) >= 1000.0) {
    scaled /= 1000.0;
    ++power;
  }
  if (power >= Postfixes.size()) return "Infinity";
  return fmt::format("{:.2f}{}", RoundHalfEven(scaled * 100.0) / 100.0, Postfixes[power]);
}

}  // namespace corvane
