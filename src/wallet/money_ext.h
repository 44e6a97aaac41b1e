#pragma once

// Money for game code that has no factory at hand: the application's factory, set by the wallet
// module's installer.

#include <cstdint>
#include <memory>

#include "wallet/money_factory.h"

namespace corvane {

class MoneyExt {
 public:
  // Kept weakly: the factory lives as long as its application context.
  static void SetFactory(const std::shared_ptr<MoneyFactory>& factory);
  // Throws std::logic_error when no application has set one, or it is gone.
  [[nodiscard]] static std::shared_ptr<MoneyFactory> Factory();

  template <CurrencyClass T>
  [[nodiscard]] static Money Of(std::int32_t amount) {
    return Factory()->Create<T>(amount);
  }
  [[nodiscard]] static Money Of(Amount amount, const ICurrencyType<>& currency) {
    return Factory()->Create(currency, amount);
  }
};

}  // namespace corvane
