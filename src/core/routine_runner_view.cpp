/*
 * Steps routines and per-frame actions for a scene object. Routines go to the world's runner
 * together with this component's object; actions wait in two lists that Update and LateUpdate run.
 * Both lists draw ids from one counter, so StopAction can try an id on both without hitting a
 * wrong action. Removal only marks an entry, and Run erases the marked ones after its loop.
 */
#include "core/routine_runner_view.h"

#include <algorithm>
#include <utility>

#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace corvane {

namespace {

// The action is taken by value so that the coroutine frame owns it across the wait.
engine::Routine InvokeLater(std::function<void()> action, double delaySeconds) {
  if (delaySeconds > 0.0) {
    co_await engine::WaitForSeconds{delaySeconds};
  } else {
    co_await engine::NextFrame();
  }
  if (action) action();
}

}  // namespace

engine::RoutineHandle RoutineRunnerView::StartRoutine(engine::Routine routine) {
  return GetWorld().Routines().Start(std::move(routine), engine::Ref<engine::Object>(GetObject()));
}

ActionId RoutineRunnerView::PerformOnUpdate(std::function<void()> action) {
  return Add(updateActions, std::move(action));
}

ActionId RoutineRunnerView::PerformOnLateUpdate(std::function<void()> action) {
  return Add(lateUpdateActions, std::move(action));
}

void RoutineRunnerView::StopAction(ActionId action) {
  updateActions.Remove(action);
  lateUpdateActions.Remove(action);
}

engine::RoutineHandle RoutineRunnerView::DelayedInvoke(std::function<void()> action,
                                                       double delaySeconds) {
  return StartRoutine(InvokeLater(std::move(action), delaySeconds));
}

void RoutineRunnerView::Update() {
  updateActions.Run();
}

void RoutineRunnerView::LateUpdate() {
  lateUpdateActions.Run();
}

ActionId RoutineRunnerView::Add(ActionList& list, std::function<void()> action) {
  const ActionId id{nextActionId++};
  list.actions.push_back({id, std::move(action)});
  return id;
}

void RoutineRunnerView::ActionList::Run() {
  // By index and up to the length at the start: actions may add or remove actions.
  const std::size_t count = actions.size();
  for (std::size_t index = 0; index < count; ++index) {
    Action& action = actions[index];
    if (!action.removed && action.run) action.run();
  }
  if (!hasRemovals) return;
  // Erasing waits until the loop is over: done inside it, it could destroy the function that is
  // running and shift the indexes.
  std::erase_if(actions, [](const Action& action) { return action.removed; });
  hasRemovals = false;
}

bool RoutineRunnerView::ActionList::Remove(ActionId id) {
  const auto found = std::find_if(actions.begin(), actions.end(),
                                  [id](const Action& action) { return action.id == id; });
  if (found == actions.end() || found->removed) return false;
  // With actions 1, 2 and 3, if 1 removes 2 during Run, the loop skips 2, still runs 3, and then
  // erases 2.
  found->removed = true;
  hasRemovals = true;
  return true;
}

}  // namespace corvane
