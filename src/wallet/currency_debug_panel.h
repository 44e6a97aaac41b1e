#pragma once

// The debug panel's row for one currency: a working amount, kept in the key-value store under
// "currency_debug_" + the currency's name, that can be added to the wallet, and a reset that
// spends the whole balance.

#include <memory>
#include <string>
#include <string_view>

#include "di/injector.h"
#include "wallet/amount.h"

namespace engine {
class KeyValueStore;
}

namespace corvane {

class IWallet;
class MoneyFactory;

class CurrencyDebugPanel {
 public:
  static constexpr std::string_view kKeyPrefix = "currency_debug_";
  static constexpr float kStartAmount = 100.0f;

  explicit CurrencyDebugPanel(std::string currencyName) : currencyName(std::move(currencyName)) {}

  // Reads the stored working amount.
  void Inject(Injector& injector);

  // Times ten.
  void IncreaseAmount();
  // A tenth, but not below 1.
  void DecreaseAmount();
  // Adds the working amount to the wallet ("debug_add").
  void AddCurrent();
  // Spends the whole balance ("debug_reset").
  void Reset();

  [[nodiscard]] float WorkingAmount() const { return workingAmount; }
  // What the row shows: the working amount's text form.
  [[nodiscard]] std::string Shown() const { return Amount(workingAmount).ToString(); }
  [[nodiscard]] std::string Key() const { return std::string(kKeyPrefix) + currencyName; }

 private:
  void SetWorkingAmount(float amount);

  std::string currencyName;
  std::shared_ptr<IWallet> wallet;
  std::shared_ptr<MoneyFactory> moneyFactory;
  std::shared_ptr<engine::KeyValueStore> store;
  float workingAmount = kStartAmount;
};

}  // namespace corvane
