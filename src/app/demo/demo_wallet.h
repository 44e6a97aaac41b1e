#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "wallet/account.h"
#include "wallet/wallet.h"

namespace corvane {
class Injector;
}

namespace twindle {

// The demos' wallet: the game's accounts and their announcements, kept in memory only, so that a
// demo shows real balances without the save system behind them.
class DemoWallet final : public corvane::IWallet {
 public:
  void Inject(corvane::Injector& injector);

  // Opens the account of `currency` with `amount`, announced as loaded.
  void Open(const corvane::ICurrencyType<>& currency, std::int32_t amount);

  [[nodiscard]] corvane::Amount GetAmountOf(const corvane::ICurrencyType<>& type) const override;
  [[nodiscard]] std::shared_ptr<corvane::Account> GetAccount(
      const corvane::ICurrencyType<>& currency) const override;
  // Throws std::invalid_argument for a negative amount.
  void Add(const corvane::Money& money, std::string_view info) override;
  [[nodiscard]] bool CanSpend(const corvane::Money& money) const override;
  // Throws std::runtime_error "Can not spend {0} of {1}!" when the balance does not suffice.
  void Spend(const corvane::Money& money, std::string_view info) override;
  [[nodiscard]] bool WasInitialized() const override { return true; }

 private:
  [[nodiscard]] corvane::Account& AccountOf(const corvane::ICurrencyType<>& currency);

  corvane::Injector* injector = nullptr;
  std::vector<std::shared_ptr<corvane::Account>> accounts;
};

}  // namespace twindle
