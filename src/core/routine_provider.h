#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene/routine.h"
#include "engine/scene/routine_runner.h"

namespace corvane {

struct ActionId {
  std::uint64_t value = 0;
  bool operator==(const ActionId&) const = default;
};

// Frame-stepped routines and per-frame actions for code that has no scene object of its own.
class IRoutineProvider {
 public:
  virtual ~IRoutineProvider() = default;

  virtual engine::RoutineHandle StartRoutine(engine::Routine routine) = 0;
  // Runs every frame, in the order added, from the next frame on.
  virtual ActionId PerformOnUpdate(std::function<void()> action) = 0;
  // Runs late every frame, after every per-frame update.
  virtual ActionId PerformOnLateUpdate(std::function<void()> action) = 0;
  // Removes the action from both lists; it does not run again, even later in the same frame.
  virtual void StopAction(ActionId action) = 0;
};

}  // namespace corvane
