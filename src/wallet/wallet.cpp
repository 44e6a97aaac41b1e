/*
 * Holds the balances as a list of accounts, at most one per currency object. Add and Spend check
 * the amount, find or create the account through AccountOf, and leave the change itself to
 * Account. Serialize turns the accounts into plain records, and Deserialize rebuilds the list from
 * such records. InjectOwner must run before an account is created, as it supplies the account
 * factory.
 */
#include "wallet/wallet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include <fmt/core.h>

#include "engine/log/log.h"
#include "wallet/money_factory.h"

namespace corvane {

namespace {

// Empty text counts as blank, since all_of is true for an empty range. The character is taken as
// unsigned because std::isspace is undefined for most negative values.
bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char character) { return std::isspace(character) != 0; });
}

// Amount arithmetic takes anything; the wallet takes only what keeps a balance a finite number
// of 0 or more (a negative spend would add, a NaN one would poison the balance).
void RequireUsableAmount(const Money& money, std::string_view operation) {
  const double amount = money.Amount().Value();
  if (std::isfinite(amount) && amount >= 0.0) return;
  throw std::invalid_argument(
      fmt::format("Wallet: can not {} {} of {}: the amount must be a finite number of 0 or more",
                  operation, amount, money.Type().Name()));
}

// A NaN or infinite balance would stay so for good (nothing added or spent changes it): such a
// saved value starts again from 0.
double FiniteOrZero(double value, std::string_view what, std::string_view currency) {
  if (std::isfinite(value)) return value;
  engine::log::Error("Wallet: the saved {} of {} is not a finite number ({}): it starts at 0", what,
                     currency, value);
  return 0.0;
}

}  // namespace

void Wallet::InjectOwner(Injector& injector) {
  accountFactory = injector.Get<IAccountFactory>();
  config = injector.Get<WalletConfig>();
  moneyFactory = injector.Get<MoneyFactory>();
}

Amount Wallet::GetAmountOf(const ICurrencyType<>& type) const {
  const auto account = GetAccount(type);
  return account != nullptr ? account->Amount() : Amount(0);
}

std::shared_ptr<Account> Wallet::GetAccount(const ICurrencyType<>& currency) const {
  const auto found =
      std::find_if(accounts.begin(), accounts.end(),
                   [&currency](const auto& account) { return &account->Currency() == &currency; });
  return found != accounts.end() ? *found : nullptr;
}

// Unlike GetAccount, this adds an account of 0 when there is none. The list holds shared pointers,
// so the returned reference survives the list's growth, but not the removal of an account nobody
// else holds.
Account& Wallet::AccountOf(const ICurrencyType<>& currency) {
  if (const auto account = GetAccount(currency)) return *account;
  accounts.push_back(accountFactory->Create(currency, 0));
  return *accounts.back();
}

void Wallet::Add(const Money& money, std::string_view info) {
  RequireUsableAmount(money, "add");
  Account& account = AccountOf(money.Type());
  // Two finite numbers can still overflow when summed: 1e308 plus 1e308 is beyond the largest
  // double. The sum is therefore tried out before the account changes.
  if (!std::isfinite((account.Amount() + money.Amount()).Value())) {
    throw std::invalid_argument(
        fmt::format("Wallet: can not add {} of {}: the balance would not be a finite number",
                    money.Amount().Value(), money.Type().Name()));
  }
  account.Add(money, info);
}

bool Wallet::CanSpend(const Money& money) const {
  // A currency without an account counts as 0, so a price of 0 can be paid and a higher one can
  // not.
  return GetAmountOf(money.Type()) >= money.Amount();
}

void Wallet::Spend(const Money& money, std::string_view info) {
  RequireUsableAmount(money, "spend");
  Account& account = AccountOf(money.Type());
  // AccountOf has run by now, so a refused spend of a currency not held before still leaves an
  // account of 0, which Serialize then writes out.
  if (!CanSpend(money)) {
    throw std::runtime_error(
        fmt::format("Can not spend {} of {}!", MoneyText(money), money.Type().Name()));
  }
  account.Spend(money, info);
  ScheduleSave();
}

WalletSaveData Wallet::PrepareInitialSave() {
  WalletSaveData save;
  for (const auto& [name, amount] : config->Defaults.Get().Currencies) {
    save.Accounts.push_back({.Type = name, .Amount = static_cast<double>(amount), .Spent = 0.0});
  }
  return save;
}

WalletSaveData Wallet::Serialize() {
  WalletSaveData save;
  save.Accounts.reserve(accounts.size());
  for (const auto& account : accounts)
    save.Accounts.push_back(account->ToSave());
  return save;
}

void Wallet::Deserialize(const WalletSaveData& save, DateTime /*lastSaveTime*/) {
  // The old accounts go first, so a currency absent from the save does not keep its earlier
  // balance.
  accounts.clear();
  // Taken by copy, because the record's numbers are corrected below while the save itself is
  // const.
  for (AccountSaveModel model : save.Accounts) {
    if (IsBlank(model.Type)) continue;
    model.Amount = FiniteOrZero(model.Amount, "amount", model.Type);
    model.Spent = FiniteOrZero(model.Spent, "spent", model.Type);
    // One account of a currency this build does not know must not cost the player the others.
    try {
      Store(accountFactory->Create(model));
    } catch (const CurrencyNotFoundError& error) {
      engine::log::Error(
          "Wallet: skipped the saved account of the unknown currency \"{}\" ({}, spent {}): {}",
          model.Type, model.Amount, model.Spent, error.what());
    }
  }
  wasInitialized = true;
  LogBalances();
}

// Keeps the list at one account per currency: a later record replaces the earlier one in its
// place. Saved records of Coin 5 and then Coin 7 leave a single Coin account, made from the
// second.
void Wallet::Store(std::shared_ptr<Account> account) {
  const auto same = std::find_if(accounts.begin(), accounts.end(), [&account](const auto& held) {
    return &held->Currency() == &account->Currency();
  });
  if (same != accounts.end()) {
    *same = std::move(account);
  } else {
    accounts.push_back(std::move(account));
  }
}

void Wallet::OnPostLoad(TimeSpan /*timeSinceSave*/, DateTime /*utcNow*/) {
  for (const auto& account : accounts)
    account->Refresh();
}

void Wallet::LogBalances() const {
  if (accounts.empty()) {
    engine::log::Info("Wallet: no accounts");
    return;
  }
  for (const auto& account : accounts) {
    engine::log::Info("Wallet: <color=yellow>{}</color> {}, spent {}", account->Currency().Name(),
                      account->Amount().ToString(), account->Spent().ToString());
  }
}

}  // namespace corvane
