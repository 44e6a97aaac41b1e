#pragma once

#include "wallet/currency_type.h"

namespace corvane {

// A currency type that is never registered.
class UnknownCurrency final : public CurrencyType<UnknownCurrency> {
 public:
  [[nodiscard]] std::string_view Name() const override { return "Unknown"; }
};

}  // namespace corvane
