#pragma once

namespace corvane {

// A marker for things that hold an amount of money.
class IHasAmount {
 public:
  virtual ~IHasAmount() = default;
};

}  // namespace corvane
