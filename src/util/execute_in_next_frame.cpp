/*
 * Defers a callable by one frame with a coroutine that the world's routine runner drives on behalf
 * of the component's object.
 */
#include "util/execute_in_next_frame.h"

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "engine/scene/world.h"

namespace corvane {

engine::Routine InvokeNextFrame(std::function<void()> action) {
  co_await engine::NextFrame();
  // Calling an empty std::function would throw std::bad_function_call.
  if (action) action();
}

engine::RoutineHandle ExecuteInNextFrame(engine::Component& component,
                                         std::function<void()> action) {
  return component.GetWorld().Routines().Start(InvokeNextFrame(std::move(action)),
                                               engine::Ref<engine::Object>(component.GetObject()));
}

}  // namespace corvane
