/*
 * Changes a wallet balance by a working amount that moves in steps of ten. Both scaling methods go
 * through SetWorkingAmount, which stores and logs the new value, while adding and resetting look
 * the currency up by name on each call. Inject must run first, since it supplies the wallet, the
 * factory and the store.
 */
#include "wallet/currency_debug_panel.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/storage/key_value_store.h"
#include "wallet/money_factory.h"
#include "wallet/wallet.h"

namespace corvane {

void CurrencyDebugPanel::Inject(Injector& injector) {
  wallet = injector.Get<IWallet>();
  moneyFactory = injector.Get<MoneyFactory>();
  store = injector.Get<engine::KeyValueStore>();
  if (store->Has(Key())) workingAmount = static_cast<float>(store->GetFloat(Key(), kStartAmount));
}

void CurrencyDebugPanel::IncreaseAmount() {
  SetWorkingAmount(workingAmount * 10.0f);
}

void CurrencyDebugPanel::DecreaseAmount() {
  // From 100 the steps are 10, 1 and then 1 again; from 5 the tenth would be 0.5 and becomes 1.
  SetWorkingAmount(std::max(workingAmount / 10.0f, 1.0f));
}

void CurrencyDebugPanel::AddCurrent() {
  const ICurrencyType<>& currency = moneyFactory->TypeOf(currencyName);
  wallet->Add(Money(currency, workingAmount), "debug_add");
  engine::log::Info("Currency debug: added {} {}, balance {}", Shown(), currencyName,
                    wallet->GetAmountOf(currency).ToString());
}

void CurrencyDebugPanel::Reset() {
  const ICurrencyType<>& currency = moneyFactory->TypeOf(currencyName);
  wallet->Spend(Money(currency, wallet->GetAmountOf(currency)), "debug_reset");
  engine::log::Info("Currency debug: spent the whole {} balance", currencyName);
}

void CurrencyDebugPanel::SetWorkingAmount(float amount) {
  workingAmount = amount;
  store->SetFloat(Key(), workingAmount);
  // A developer's setting survives a crash as well as an exit.
  (void)store->Save();
  engine::log::Info("Currency debug: {} working amount {}", currencyName, Shown());
}

}  // namespace corvane
