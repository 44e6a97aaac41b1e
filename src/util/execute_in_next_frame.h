#pragma once

#include <functional>

#include "engine/scene/routine.h"
#include "engine/scene/routine_runner.h"

namespace engine {
class Component;
}

namespace corvane {

// A routine that waits one frame, then runs `action` (if any).
[[nodiscard]] engine::Routine InvokeNextFrame(std::function<void()> action);

// Runs `action` once on the next frame, through a routine on the component's object: if the
// object is gone by then, nothing runs.
engine::RoutineHandle ExecuteInNextFrame(engine::Component& component,
                                         std::function<void()> action);

}  // namespace corvane
