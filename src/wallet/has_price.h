#pragma once

#include "wallet/money.h"

namespace corvane {

// Something that can be bought; the price view reads it.
class IHasPrice {
 public:
  virtual ~IHasPrice() = default;
  [[nodiscard]] virtual Money Price() const = 0;
};

}  // namespace corvane
