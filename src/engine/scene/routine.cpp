/*
 * Records what a suspended routine waits for and decides when the wait is over. A co_await that
 * suspends reaches an awaiter's await_suspend, which stores the awaiter and an earliest frame in
 * the promise through Suspend. From that frame on the runner asks IsReady and resumes the routine
 * once it gives true.
 */
#include "engine/scene/routine.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/timer_queue.h"
#include "engine/scene/routine_runner.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle) handle.destroy();
    handle = std::exchange(other.handle, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle) handle.destroy();
}

namespace detail {

void RoutinePromise::Suspend(RoutineWait& awaited, std::int64_t extraFrames) {
  wait = &awaited;
  // Inside frame 10 the next index is 11, so WaitFrames{3} passes 2 and resumes in frame 13;
  // WaitFrames{0} passes -1, which is raised to 0 and gives 11.
  earliestFrame = runner->NextFrameIndex() + std::max<std::int64_t>(extraFrames, 0);
}

const Time& RoutinePromise::GetTime() const {
  return runner->GetTime();
}

void SecondsAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> routine) {
  RoutinePromise& promise = routine.promise();
  // NaN compares false and waits no time, like zero.
  until = Now(promise.GetTime()) + (seconds > 0.0 ? seconds : 0.0);
  promise.Suspend(*this, 0);
}

bool SecondsAwaiter::IsReady(const Time& time) {
  // Frame times are sums of fractions like 1/60: a 1 s wait ends on frame 60, not 61.
  return Now(time) + TimerQueue::kTolerance >= until;
}

double SecondsAwaiter::Now(const Time& time) const {
  return clock == RoutineClock::Game ? time.time : time.realtimeSinceStartup;
}

void FramesAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> routine) {
  routine.promise().Suspend(*this, frames - 1);
}

void PredicateAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> routine) {
  routine.promise().Suspend(*this, 0);
}

bool PredicateAwaiter::IsReady(const Time&) {
  try {
    return predicate();
  } catch (...) {
    // The runner makes this call during its pass, so an escaping exception would leave the
    // remaining routines unchecked that frame.
    failure = std::current_exception();
    return true;
  }
}

void OperationAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> routine) {
  routine.promise().Suspend(*this, 0);
}

}  // namespace detail

}  // namespace engine
