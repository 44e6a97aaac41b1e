/*
 * Keeps a list of accounts with at most one per currency, matched by the address of the currency
 * object and not by its name. Reading the balance of an unopened currency gives a default Amount
 * and opens nothing, while Add and a permitted Spend open the account on demand through AccountOf.
 * Inject should come before Open, since accounts opened earlier are not injected afterwards.
 */
#include "app/demo/demo_wallet.h"

#include <stdexcept>

#include <fmt/core.h>

#include "di/injector.h"
#include "wallet/money.h"

namespace twindle {

void DemoWallet::Inject(corvane::Injector& given) {
  injector = &given;
}

// Replaces an account already held for this currency; whoever still shares the old one keeps it,
// detached from the wallet. The new account is injected and stored before Refresh, so a lookup
// made during the refresh finds it.
void DemoWallet::Open(const corvane::ICurrencyType<>& currency, std::int32_t amount) {
  auto account = std::make_shared<corvane::Account>(currency, amount);
  if (injector != nullptr) account->Inject(*injector);
  std::erase_if(accounts, [&currency](const auto& held) { return &held->Currency() == &currency; });
  accounts.push_back(account);
  account->Refresh();
}

corvane::Amount DemoWallet::GetAmountOf(const corvane::ICurrencyType<>& type) const {
  const std::shared_ptr<corvane::Account> account = GetAccount(type);
  return account != nullptr ? account->Amount() : corvane::Amount();
}

std::shared_ptr<corvane::Account> DemoWallet::GetAccount(
    const corvane::ICurrencyType<>& currency) const {
  for (const auto& account : accounts) {
    if (&account->Currency() == &currency) return account;
  }
  return nullptr;
}

void DemoWallet::Add(const corvane::Money& money, std::string_view info) {
  // Checked before AccountOf, so that a refused amount does not open an account.
  if (money.Amount().Value() < 0.0) {
    throw std::invalid_argument(
        fmt::format("DemoWallet: can not add a negative amount of {}", money.Type().Name()));
  }
  AccountOf(money.Type()).Add(money, info);
}

bool DemoWallet::CanSpend(const corvane::Money& money) const {
  return GetAmountOf(money.Type()) >= money.Amount();
}

void DemoWallet::Spend(const corvane::Money& money, std::string_view info) {
  if (!CanSpend(money)) {
    throw std::runtime_error(
        fmt::format("Can not spend {} of {}!", corvane::MoneyText(money), money.Type().Name()));
  }
  AccountOf(money.Type()).Spend(money, info);
}

// The reference points at the account on the heap, so it survives growth of the list, but not a
// later Open of the same currency unless someone else shares the account.
corvane::Account& DemoWallet::AccountOf(const corvane::ICurrencyType<>& currency) {
  if (std::shared_ptr<corvane::Account> held = GetAccount(currency)) return *held;
  Open(currency, 0);
  return *accounts.back();
}

}  // namespace twindle
