#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/routine_provider.h"
#include "di/injector.h"
#include "input/debug_action.h"

namespace engine {
class Engine;
}

namespace twindle {

// The registry of debug hot keys.
class IHotKeyDebug {
 public:
  virtual ~IHotKeyDebug() = default;
  // Fills the action's injection points through the container and appends it.
  virtual void RegisterAction(std::shared_ptr<DebugAction> action) = 0;
  // From the next frame on, checks the actions once per frame; a second call changes nothing.
  virtual void StartChecking() = 0;
};

// Nothing checks the actions until StartChecking: the keys do nothing by default.
class HotKeyDebug final : public IHotKeyDebug {
 public:
  void Inject(corvane::Injector& injector);

  void RegisterAction(std::shared_ptr<DebugAction> action) override;
  // Runs, in registration order, every action triggered by this frame's input. An action that
  // throws is logged and the others still run.
  void CheckActions();
  void StartChecking() override;

  [[nodiscard]] std::size_t ActionCount() const { return actions.size(); }

 private:
  corvane::InjectionBinder* binder = nullptr;
  std::shared_ptr<engine::Engine> engine;
  std::shared_ptr<corvane::IRoutineProvider> routines;
  std::vector<std::shared_ptr<DebugAction>> actions;
  std::optional<corvane::ActionId> checking;
};

}  // namespace twindle
