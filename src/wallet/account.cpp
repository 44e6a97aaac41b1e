/*
 * Keeps one currency's balance and total spending, and reports changes on the injected signal. Add
 * and Spend check the money's currency first, then update the amounts, then announce, so listeners
 * receive the new balance. Refresh announces the current state with a zero delta, and ToSave
 * produces the model that the loading constructor takes back.
 */
#include "wallet/account.h"

#include <stdexcept>
#include <string>

#include <fmt/core.h>

#include "wallet/money_factory.h"

namespace corvane {

Account::Account(const ICurrencyType<>& currency, std::int32_t amount)
    : currency(&currency), amount(amount) {}

Account::Account(const AccountSaveModel& save, const MoneyFactory& factory)
    : currency(&factory.TypeOf(save.Type)), amount(save.Amount), spent(save.Spent) {}

void Account::Inject(Injector& injector) {
  accountValueChanged = injector.Get<AccountValueChanged>();
}

void Account::Add(const Money& money, std::string_view info) {
  // Currencies are compared by address, not by name, so the money and the account must point to
  // the same instance.
  if (&money.Type() != currency) {
    throw std::logic_error(fmt::format("Can not add currency of type {} to {} account",
                                       money.Type().Name(), currency->Name()));
  }
  amount = amount + money.Amount();
  Announce(
      {.IsInitialization = false,
       .Type = currency,
       .Value = amount,
       .Delta = money.Amount(),
       .TotalSpent = spent,
       .TransactionInfo = corvane::TransactionInfo{std::string(info), TransactionType::Received}});
}

void Account::Spend(const Money& money, std::string_view info) {
  if (&money.Type() != currency) {
    throw std::logic_error(fmt::format("Can not spend currency of type {} from {} account",
                                       money.Type().Name(), currency->Name()));
  }
  // With a balance of 100 and 30 already spent, spending 25 leaves 75 and 55, announced with a
  // delta of -25.
  amount = amount - money.Amount();
  spent = spent + money.Amount();
  Announce(
      {.IsInitialization = false,
       .Type = currency,
       .Value = amount,
       .Delta = -money.Amount().Value(),
       .TotalSpent = spent,
       .TransactionInfo = corvane::TransactionInfo{std::string(info), TransactionType::Spend}});
}

void Account::Refresh() {
  Announce({.IsInitialization = true,
            .Type = currency,
            .Value = amount,
            .Delta = 0,
            .TotalSpent = spent,
            .TransactionInfo = std::nullopt});
}

AccountSaveModel Account::ToSave() const {
  return {.Type = std::string(currency->Name()), .Amount = amount.Value(), .Spent = spent.Value()};
}

void Account::Announce(AccountChangedArgs args) {
  // Without an injected signal the change still takes effect, but nobody hears of it.
  if (accountValueChanged != nullptr) accountValueChanged->Dispatch(args);
}

}  // namespace corvane
