/*
 * Keeps the registered debug actions and polls them against the engine's input. Inject must come
 * first, because registering, checking and starting all go through the pointers it sets.
 */
#include "input/hot_key_debug.h"

#include <stdexcept>
#include <utility>

#include "di/injection_binder.h"
#include "engine/log/logged_call.h"
#include "engine/loop/engine.h"

namespace twindle {

void HotKeyDebug::Inject(corvane::Injector& injector) {
  binder = &injector.Binder();
  engine = injector.Get<engine::Engine>();
  routines = injector.Get<corvane::IRoutineProvider>();
}

void HotKeyDebug::RegisterAction(std::shared_ptr<DebugAction> action) {
  if (action == nullptr) throw std::invalid_argument("HotKeyDebug: a debug action must exist");
  // Injection precedes storing, so an action whose injection throws never enters the list.
  binder->GetInjector().InjectObject(*action);
  actions.push_back(std::move(action));
}

void HotKeyDebug::CheckActions() {
  const engine::Input& input = engine->GetInput();
  // An action may register another; that one waits for the next check.
  const std::size_t count = actions.size();
  for (std::size_t index = 0; index < count; ++index) {
    // The copy keeps the action reachable when registering another from inside Action makes the
    // vector reallocate.
    const std::shared_ptr<DebugAction> action = actions[index];
    engine::CallLogged("Debug hot key", [&] {
      if (action->IsTriggered(input)) action->Action();
    });
  }
}

void HotKeyDebug::StartChecking() {
  // The stored id doubles as the mark that checking has begun.
  if (checking) return;
  checking = routines->PerformOnUpdate([this] { CheckActions(); });
}

}  // namespace twindle
