#pragma once

// The registry of every currency the game uses: it turns a saved currency name back into the
// shared currency object and builds Money of registered currencies only.

#include <concepts>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "wallet/currency_type.h"
#include "wallet/money.h"

namespace corvane {

// A currency asked for by class or by name that was never registered.
class CurrencyNotFoundError final : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

template <typename T>
concept CurrencyClass = std::derived_from<T, ICurrencyType<T>> && std::default_initializable<T>;

class MoneyFactory {
 public:
  // Throws std::invalid_argument when the class or its name is registered already; then nothing
  // is added.
  template <CurrencyClass T>
  void Register() {
    const T throwAway;
    Add(typeid(T), throwAway.SingleInstance());
  }

  // Throws CurrencyNotFoundError when T is not registered.
  template <CurrencyClass T>
  [[nodiscard]] Money Create(std::int32_t amount) const {
    const auto found = currencies.find(typeid(T));
    if (found == currencies.end()) ThrowNotFound();
    return Money(*found->second, amount);
  }

  // Throws CurrencyNotFoundError when the currency's class is not registered, and
  // std::logic_error when `currency` is not the registered shared instance.
  [[nodiscard]] Money Create(const ICurrencyType<>& currency, Amount amount) const;

  // Names are compared exactly. Throws CurrencyNotFoundError when none is registered so.
  [[nodiscard]] const ICurrencyType<>& TypeOf(std::string_view typeName) const;

  // The registered names, in registration order.
  [[nodiscard]] std::vector<std::string> Names() const;

 private:
  void Add(const std::type_info& type, const ICurrencyType<>& instance);
  [[noreturn]] void ThrowNotFound() const;

  std::map<std::type_index, const ICurrencyType<>*> currencies;
  std::map<std::string, const ICurrencyType<>*, std::less<>> currenciesByName;
  std::vector<std::string> registrationOrder;
};

}  // namespace corvane
