#pragma once

// Kinds of money. A currency is one shared object per class: `Coin` derives from
// `CurrencyType<Coin>`, and two amounts are of the same currency exactly when their currency
// objects are the same one. ICurrencyType<> names it; ICurrencyType<T> hands out the shared T.

#include <string_view>

namespace corvane {

template <typename T = void>
class ICurrencyType;

template <>
class ICurrencyType<void> {
 public:
  virtual ~ICurrencyType() = default;
  // The stable name saves, configurations and views use ("Coin").
  [[nodiscard]] virtual std::string_view Name() const = 0;
};

template <typename T>
class ICurrencyType : public ICurrencyType<void> {
 public:
  [[nodiscard]] virtual const T& SingleInstance() const = 0;
};

template <typename T>
class CurrencyType : public ICurrencyType<T> {
 public:
  // The one T, made with its parameterless constructor when the class is first used.
  [[nodiscard]] static const T& Instance() {
    static const T instance;
    return instance;
  }
  [[nodiscard]] const T& SingleInstance() const final { return Instance(); }
};

}  // namespace corvane
