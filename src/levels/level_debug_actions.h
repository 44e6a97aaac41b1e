#pragma once

// Debug hot keys that drive the level flow (Ctrl+Alt and the key).

#include <memory>

#include "di/injector.h"
#include "input/debug_action.h"
#include "levels/level_flow_signals.h"

namespace twindle {

// Dispatches signal S when its key goes down.
template <typename S, engine::Key K>
class LevelSignalAction : public KeyboardAction {
 public:
  void Inject(corvane::Injector& injector) override { signal = injector.Get<S>(); }
  void Action() override { signal->Dispatch(); }

 protected:
  [[nodiscard]] engine::Key Key() const override { return K; }

 private:
  std::shared_ptr<S> signal;
};

class LevelFailAction final : public LevelSignalAction<LevelFailing, engine::Key::F> {};
class LevelCompleteAction final : public LevelSignalAction<LevelCompleting, engine::Key::C> {};
class LevelRestartAction final : public LevelSignalAction<LevelRestarting, engine::Key::R> {};

}  // namespace twindle
