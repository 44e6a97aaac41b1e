#pragma once

#include <memory>
#include <string_view>

#include "di/injector.h"
#include "wallet/account_value_changed.h"
#include "wallet/amount.h"
#include "wallet/currency_type.h"
#include "wallet/money.h"
#include "wallet/wallet_save_data.h"

namespace corvane {

class MoneyFactory;

// The balance of one currency and the total ever spent from it. Made through IAccountFactory,
// which fills its signal.
class Account {
 public:
  Account(const ICurrencyType<>& currency, std::int32_t amount);
  // Throws CurrencyNotFoundError when the saved currency is not registered.
  Account(const AccountSaveModel& save, const MoneyFactory& factory);

  void Inject(Injector& injector);

  [[nodiscard]] const ICurrencyType<>& Currency() const { return *currency; }
  [[nodiscard]] corvane::Amount Amount() const { return amount; }
  [[nodiscard]] corvane::Amount Spent() const { return spent; }

  // Throws std::logic_error for money of another currency. No check of the amount here.
  void Add(const Money& money, std::string_view info);
  // Throws std::logic_error for money of another currency. No check that the balance
  // suffices: the wallet checks first.
  void Spend(const Money& money, std::string_view info);
  // Announces the balance as loaded.
  void Refresh();

  [[nodiscard]] AccountSaveModel ToSave() const;

 private:
  void Announce(AccountChangedArgs args);

  std::shared_ptr<AccountValueChanged> accountValueChanged;
  const ICurrencyType<>* currency;
  corvane::Amount amount;
  corvane::Amount spent;
};

}  // namespace corvane
