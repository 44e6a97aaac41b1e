/*
 * Runs the timeline: Goto moves the playhead, captures the start values on first passing the
 * delay, renders the loop position, calls OnUpdate and hands over to ReachEnd at the end.
 * Callbacks may move or kill the tween, so Interrupted is checked after them. Completing and
 * killing both resolve the waits.
 */
#include "engine/tween/tween_core.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::detail {

TweenCore::LoopPoint TweenCore::SplitLater(double local) const {
  // Loops of 2 s at local 5 give ceil(2.5) - 1 = loop 2, position 1. At local 4 the tolerance
  // gives loop 1, position 2: the end of that loop, not the start of the next.
  const double loop = std::max(std::ceil((local - kTolerance) / loopDuration) - 1.0, 0.0);
  const double position = std::clamp(local - loop * loopDuration, 0.0, loopDuration);
  return {static_cast<std::int64_t>(loop), position, false};
}

void TweenCore::Goto(double seconds, Callbacks callbacks) {
  if (killed) return;
  const double to = std::clamp(seconds, 0.0, TimelineLength());
  const double from = std::exchange(playhead, to);
  if (to + kTolerance < delay) {
    // Back inside the delay from past it: show the start, as before it began.
    if (started && from + kTolerance >= delay) RenderStart();
    complete = false;
    return;
  }
  if (!started) {
    started = true;
    Capture();
    if (Interrupted(to)) return;
  }
  const LoopPoint point = Split(std::max(to - delay, 0.0));
  Render(from, to, point, callbacks);
  if (Interrupted(to)) return;
  CallOnUpdate(callbacks);
  if (Interrupted(to)) return;
  if (!point.atEnd) {
    complete = false;
    return;
  }
  // A step that lands on the end again must not call OnComplete twice.
  if (!complete) ReachEnd(callbacks);
}

void TweenCore::ReachEnd(Callbacks callbacks) {
  complete = true;
  ResolveWaiters();
  if (callbacks == Callbacks::Fire && listeners && listeners->onComplete) {
    // If OnComplete restarts the tween, the playhead no longer equals `at` and auto-kill is
    // skipped.
    const double at = playhead;
    listeners->onComplete();
    if (Interrupted(at)) return;
  }
  // A tween inside a sequence lives as long as the sequence.
  if (autoKill && parent == nullptr) Kill(KillMode::Stop);
}

void TweenCore::Reset() {
  if (killed || StopIfTargetGone()) return;
  // `started` stays set, so a replay uses the values captured first.
  if (started) RenderStart();
  playhead = 0.0;
  complete = false;
}

void TweenCore::CompleteNow() {
  if (killed || complete || StopIfTargetGone()) return;
  if (loops >= 0 || loopDuration <= 0.0) {
    Goto(TimelineLength(), Callbacks::Fire);
    return;
  }
  // Endless loops have no last loop: the one playing is the last.
  const std::int64_t loop = Split(std::max(playhead - delay, 0.0)).loop;
  // With a delay of 1, loops of 2 s and the playhead at 4, loop 1 is playing and the end is 5.
  const double end = delay + static_cast<double>(loop + 1) * loopDuration;
  Goto(end, Callbacks::Fire);
  if (Interrupted(end) || complete) return;
  // Split reports no end for endless loops, so Goto has not completed the tween.
  ReachEnd(Callbacks::Fire);
}

void TweenCore::Kill(KillMode mode) {
  if (killed) return;
  if (mode == KillMode::Complete) {
    CompleteNow();
    if (killed) return;
  }
  // Set before OnKilled so that a nested Kill returns at once.
  killed = true;
  playing = false;
  OnKilled();
  ResolveWaiters();
}

bool TweenCore::StopIfAnyTargetGone() {
  if (!AnyTargetGone()) return false;
  Kill(KillMode::Stop);
  return true;
}

TweenCore::TweenListeners& TweenCore::Listeners() {
  if (!listeners) listeners = std::make_unique<TweenListeners>();
  return *listeners;
}

Task<void> TweenCore::WhenFinished() {
  if (IsFinished()) return CompletedTask();
  TaskCompletion<void> completion;
  Task<void> task = completion.GetTask();
  Listeners().waiters.push_back(std::move(completion));
  return task;
}

void TweenCore::ResolveWaiters() {
  // Each resumes through the main-thread queue, so no awaiting code runs in here.
  if (!listeners) return;
  for (TaskCompletion<void>& waiter : std::exchange(listeners->waiters, {})) {
    waiter.SetResult();
  }
}

}  // namespace engine::detail
