#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "core/routine_provider.h"
#include "engine/scene/component.h"

namespace corvane {

// Runs routines and per-frame actions on its object. The lists run in place: an action added
// while they run starts next frame; one removed does not run again.
class RoutineRunnerView : public engine::Component, public IRoutineProvider {
 public:
  engine::RoutineHandle StartRoutine(engine::Routine routine) override;
  ActionId PerformOnUpdate(std::function<void()> action) override;
  ActionId PerformOnLateUpdate(std::function<void()> action) override;
  void StopAction(ActionId action) override;

  // Invokes `action` after `delaySeconds` of game time, or on the next frame when the delay is
  // zero or less. An empty action does nothing when the time comes.
  engine::RoutineHandle DelayedInvoke(std::function<void()> action, double delaySeconds);

 protected:
  void Update() override;
  void LateUpdate() override;

 private:
  struct Action {
    ActionId id;
    std::function<void()> run;
    bool removed = false;
  };
  struct ActionList {
    // A deque keeps a running action in place while it adds actions.
    std::deque<Action> actions;
    bool hasRemovals = false;

    void Run();
    bool Remove(ActionId id);
  };

  ActionId Add(ActionList& list, std::function<void()> action);

  ActionList updateActions;
  ActionList lateUpdateActions;
  std::uint64_t nextActionId = 1;
};

}  // namespace corvane
