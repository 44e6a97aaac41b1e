#pragma once

// Every quantity of money: one double, plain arithmetic, and the suffixed text counters show
// ("1.23k", "999.50M", "Infinity").

#include <any>
#include <array>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace corvane {

class Amount;

// An Amount on at least one side, a number on the other.
template <typename L, typename R>
concept AmountOperands =
    (std::same_as<L, Amount> ||
     std::same_as<R, Amount>)&&std::convertible_to<L, double>&& std::convertible_to<R, double>;

class Amount {
 public:
  // Index i stands for 1000 to the power i.
  static constexpr std::array<std::string_view, 16> Postfixes = {
      "", "k", "M", "B", "T", "P", "E", "Z", "Y", "Aa", "Bb", "Cc", "Dd", "Ee", "Ff", "Gg"};

  constexpr Amount() = default;
  // Implicit, as money is written in code: `Amount price = 100;`.
  constexpr Amount(double value) : value(value) {}  // NOLINT(google-explicit-constructor)
  constexpr Amount(std::int32_t value)              // NOLINT(google-explicit-constructor)
      : value(static_cast<double>(value)) {}

  constexpr operator double() const { return value; }  // NOLINT(google-explicit-constructor)
  [[nodiscard]] constexpr double Value() const { return value; }

  // A total order: not-a-number is below every number and equal to itself.
  [[nodiscard]] int CompareTo(Amount other) const;
  // 1 for an empty object; throws std::invalid_argument "Object must be of type Amount" for
  // anything but an Amount.
  [[nodiscard]] int CompareTo(const std::any& other) const;
  // Not-a-number equals not-a-number.
  [[nodiscard]] bool Equals(Amount other) const { return CompareTo(other) == 0; }
  // False for an empty object or anything but an Amount.
  [[nodiscard]] bool Equals(const std::any& other) const;
  [[nodiscard]] std::size_t Hash() const;

  // Plain double arithmetic, no check for overflow, division by zero or a negative result. The
  // operators take an Amount on either side with any number on the other, so that `coins + 1`
  // is an Amount and not the built-in sum of the two as doubles.
  template <typename L, typename R>
  requires AmountOperands<L, R>
  friend constexpr Amount operator+(const L& left, const R& right) {
    return Amount(static_cast<double>(left) + static_cast<double>(right));
  }
  template <typename L, typename R>
  requires AmountOperands<L, R>
  friend constexpr Amount operator-(const L& left, const R& right) {
    return Amount(static_cast<double>(left) - static_cast<double>(right));
  }
  template <typename L, typename R>
  requires AmountOperands<L, R>
  friend constexpr Amount operator*(const L& left, const R& right) {
    return Amount(static_cast<double>(left) * static_cast<double>(right));
  }
  template <typename L, typename R>
  requires AmountOperands<L, R>
  friend constexpr Amount operator/(const L& left, const R& right) {
    return Amount(static_cast<double>(left) / static_cast<double>(right));
  }
  // Comparisons follow CompareTo, so `a >= b` holds exactly when CompareTo gives 0 or more.
  template <typename L, typename R>
  requires AmountOperands<L, R>
  friend bool operator==(const L& left, const R& right) {
    return Amount(static_cast<double>(left)).Equals(Amount(static_cast<double>(right)));
  }
  template <typename L, typename R>
  requires AmountOperands<L, R>
  friend std::weak_ordering operator<=>(const L& left, const R& right) {
    return Amount(static_cast<double>(left)).CompareTo(Amount(static_cast<double>(right))) <=> 0;
  }

  // Below 1000 (negatives and not-a-number included) the whole number toward zero; from 1000
  // on two decimals and the suffix of its power of 1000; "Infinity" from 10^48 on.
  [[nodiscard]] std::string ToString() const;

 private:
  double value = 0.0;
};

}  // namespace corvane

template <>
struct std::hash<corvane::Amount> {
  std::size_t operator()(corvane::Amount amount) const { return amount.Hash(); }
};
