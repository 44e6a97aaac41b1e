/*
 * Binds four keyboard keys to the methods of one debug panel. Each key gets its own action object,
 * which holds the key and a pointer to a panel method; running the action calls that method on the
 * panel they all share.
 */
#include "wallet/currency_debug_hot_keys.h"

#include "input/debug_action.h"
#include "input/hot_key_debug.h"

namespace corvane {

namespace {

using Operation = void (CurrencyDebugPanel::*)();

class CurrencyDebugKey final : public twindle::KeyboardAction {
 public:
  CurrencyDebugKey(engine::Key key, std::shared_ptr<CurrencyDebugPanel> panel, Operation operation)
      : key(key), panel(std::move(panel)), operation(operation) {}

  void Action() override { ((*panel).*operation)(); }

 protected:
  [[nodiscard]] engine::Key Key() const override { return key; }

 private:
  engine::Key key;
  // Shared ownership keeps the panel alive as long as one of its actions exists, so the caller may
  // drop its own pointer after registration.
  std::shared_ptr<CurrencyDebugPanel> panel;
  Operation operation;
};

}  // namespace

void RegisterCurrencyDebugHotKeys(twindle::IHotKeyDebug& hotKeys,
                                  const std::shared_ptr<CurrencyDebugPanel>& panel) {
  const auto add = [&](engine::Key key, Operation operation) {
    hotKeys.RegisterAction(std::make_shared<CurrencyDebugKey>(key, panel, operation));
  };
  add(kIncreaseDebugAmountKey, &CurrencyDebugPanel::IncreaseAmount);
  add(kDecreaseDebugAmountKey, &CurrencyDebugPanel::DecreaseAmount);
  add(kAddDebugAmountKey, &CurrencyDebugPanel::AddCurrent);
  add(kResetDebugCurrencyKey, &CurrencyDebugPanel::Reset);
}

}  // namespace corvane
