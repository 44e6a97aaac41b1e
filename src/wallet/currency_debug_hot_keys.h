#pragma once

// Until the debug panel arrives, a currency's debug row is reached with hot keys (Ctrl+Alt and):
//   =  working amount times ten      -  working amount a tenth
//   A  add the working amount        Z  spend the whole balance
// Ctrl+Alt with the arrows is left alone: desktops switch workspaces with it.

#include <memory>

#include "engine/input/key.h"
#include "wallet/currency_debug_panel.h"

namespace twindle {
class IHotKeyDebug;
}

namespace corvane {

inline constexpr engine::Key kIncreaseDebugAmountKey = engine::Key::Equals;
inline constexpr engine::Key kDecreaseDebugAmountKey = engine::Key::Minus;
inline constexpr engine::Key kAddDebugAmountKey = engine::Key::A;
inline constexpr engine::Key kResetDebugCurrencyKey = engine::Key::Z;

// Registers the four keys of `panel`, whose injection points are filled already.
void RegisterCurrencyDebugHotKeys(twindle::IHotKeyDebug& hotKeys,
                                  const std::shared_ptr<CurrencyDebugPanel>& panel);

}  // namespace corvane
