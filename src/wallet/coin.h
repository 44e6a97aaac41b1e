#pragma once

#include "wallet/currency_type.h"

namespace corvane {

// The game's one currency.
class Coin final : public CurrencyType<Coin> {
 public:
  [[nodiscard]] std::string_view Name() const override { return "Coin"; }
};

}  // namespace corvane
