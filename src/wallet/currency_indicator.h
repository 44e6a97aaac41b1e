#pragma once

// A counter that follows one currency's balance: the loaded balance as soon as it starts, then
// every change announced for that currency.

#include <memory>
#include <string>

#include "di/injectable.h"
#include "di/signal_connection.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "wallet/account_value_changed.h"
#include "wallet/amount.h"
#include "wallet/currency_type.h"

namespace corvane {

class IWallet;
class MoneyFactory;

class CurrencyIndicator final : public engine::Component, public IInjectable {
 public:
  void Visit(engine::FieldVisitor& visitor) override;
  void Inject(Injector& injector) override;

  // The last balance shown.
  [[nodiscard]] Amount Value() const { return value; }

  std::string currencyName = "Coin";
  // The currency's picture, set by the template.
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Text> counter;

 protected:
  // Throws CurrencyNotFoundError for a currency that is not registered.
  void Start() override;
  void OnDestroy() override;

 private:
  void Show(const AccountChangedArgs& change);

  std::shared_ptr<AccountValueChanged> accountValueChanged;
  std::shared_ptr<IWallet> wallet;
  std::shared_ptr<MoneyFactory> moneyFactory;
  SignalConnection connection;
  const ICurrencyType<>* currency = nullptr;
  Amount value;
};

}  // namespace corvane
