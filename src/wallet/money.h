#pragma once

#include <string>

#include "wallet/amount.h"
#include "wallet/currency_type.h"

namespace corvane {

// How much of which currency. The currency is always its shared instance, which lives for the
// whole run.
class Money {
 public:
  Money(const ICurrencyType<>& type, corvane::Amount amount) : moneyAmount(amount), type(&type) {}

  [[nodiscard]] corvane::Amount Amount() const { return moneyAmount; }
  [[nodiscard]] const ICurrencyType<>& Type() const { return *type; }

 private:
  corvane::Amount moneyAmount;
  const ICurrencyType<>* type;
};

// Money as error messages show it: the amount's text form ("1.50k").
[[nodiscard]] inline std::string MoneyText(const Money& money) {
  return money.Amount().ToString();
}

}  // namespace corvane
