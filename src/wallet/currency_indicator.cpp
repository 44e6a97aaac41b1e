/*
 * Shows one currency's balance in a text label. Start resolves the currency's name to its shared
 * object, subscribes to balance changes and then sends the current balance through Show, the same
 * path later changes take. Inject has to come before Start for this.
 */
#include "wallet/currency_indicator.h"

#include "di/injector.h"
#include "engine/scene/field_visitor.h"
#include "wallet/money_factory.h"
#include "wallet/wallet.h"

namespace corvane {

void CurrencyIndicator::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "currencyName", currencyName);
  engine::VisitField(visitor, "icon", icon);
  engine::VisitField(visitor, "counter", counter);
}

void CurrencyIndicator::Inject(Injector& injector) {
  accountValueChanged = injector.Get<AccountValueChanged>();
  wallet = injector.Get<IWallet>();
  moneyFactory = injector.Get<MoneyFactory>();
}

void CurrencyIndicator::Start() {
  // Outside the container (a scene played on its own) there is no balance to show.
  if (wallet == nullptr || moneyFactory == nullptr) return;
  // Set before connecting, because Show drops a change whose currency pointer differs from this
  // one.
  currency = &moneyFactory->TypeOf(currencyName);
  if (accountValueChanged != nullptr) {
    connection =
        accountValueChanged->Connect([this](const AccountChangedArgs& change) { Show(change); });
  }
  Show({.IsInitialization = true, .Type = currency, .Value = wallet->GetAmountOf(*currency)});
}

void CurrencyIndicator::OnDestroy() {
  // The connected lambda holds a bare `this`, so it must not be called once the component is gone.
  connection.Disconnect();
}

void CurrencyIndicator::Show(const AccountChangedArgs& change) {
  if (change.Type != currency) return;
  value = change.Value;
  if (auto* label = counter.Get()) label->text = value.ToString();
}

}  // namespace corvane
