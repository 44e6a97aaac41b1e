#pragma once

// The player's money: one account per currency, saved as the "Wallet" component. Every change
// is announced on AccountValueChanged; spending asks for a save, adding does not.

#include <memory>
#include <string_view>
#include <vector>

#include "saves/saveable_component.h"
#include "wallet/account.h"
#include "wallet/account_factory.h"
#include "wallet/money.h"
#include "wallet/wallet_config.h"
#include "wallet/wallet_save_data.h"

namespace corvane {

class MoneyFactory;

class IWallet {
 public:
  virtual ~IWallet() = default;

  // 0 when the wallet holds no account of the currency; creates none.
  [[nodiscard]] virtual Amount GetAmountOf(const ICurrencyType<>& type) const = 0;
  // Null when the wallet holds no account of the currency.
  [[nodiscard]] virtual std::shared_ptr<Account> GetAccount(
      const ICurrencyType<>& currency) const = 0;
  // Creates the account when needed; does not ask for a save. Throws std::invalid_argument for
  // a negative or not finite amount, or one that would leave the balance not finite.
  virtual void Add(const Money& money, std::string_view info) = 0;
  // An equal balance can be spent.
  [[nodiscard]] virtual bool CanSpend(const Money& money) const = 0;
  // Throws std::invalid_argument for a negative or not finite amount, before anything changes;
  // std::runtime_error "Can not spend {0} of {1}!" when the balance does not suffice, and then
  // only an empty account made by the look-up is left behind.
  virtual void Spend(const Money& money, std::string_view info) = 0;
  // True once a save (stored or a new player's) has been applied.
  [[nodiscard]] virtual bool WasInitialized() const = 0;
};

class Wallet final : public SaveableComponent<WalletSaveData>, public IWallet {
 public:
  [[nodiscard]] Amount GetAmountOf(const ICurrencyType<>& type) const override;
  [[nodiscard]] std::shared_ptr<Account> GetAccount(const ICurrencyType<>& currency) const override;
  void Add(const Money& money, std::string_view info) override;
  [[nodiscard]] bool CanSpend(const Money& money) const override;
  void Spend(const Money& money, std::string_view info) override;
  [[nodiscard]] bool WasInitialized() const override { return wasInitialized; }

  [[nodiscard]] WalletSaveData Serialize() override;
  // An account whose currency is not registered is logged and skipped; a saved amount or spent
  // that is not a finite number is logged and starts at 0.
  void Deserialize(const WalletSaveData& save, DateTime lastSaveTime) override;
  // Announces every account as loaded.
  void OnPostLoad(TimeSpan timeSinceSave, DateTime utcNow) override;

 protected:
  // The currencies of "wallet_defaults", nothing spent.
  [[nodiscard]] WalletSaveData PrepareInitialSave() override;
  void InjectOwner(Injector& injector) override;

 private:
  [[nodiscard]] Account& AccountOf(const ICurrencyType<>& currency);
  // Replaces the account of its currency where it stands, or appends it.
  void Store(std::shared_ptr<Account> account);
  void LogBalances() const;

  std::shared_ptr<IAccountFactory> accountFactory;
  std::shared_ptr<WalletConfig> config;
  std::shared_ptr<MoneyFactory> moneyFactory;
  // In the order the currencies first came; few enough to look through.
  std::vector<std::shared_ptr<Account>> accounts;
  bool wasInitialized = false;
};

}  // namespace corvane
