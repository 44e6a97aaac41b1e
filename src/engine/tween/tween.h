#pragma once

// Tween: a handle to a tween or a sequence (sequence.h) of a TweenEngine (tween_engine.h). Copies
// share one tween; an empty handle does nothing and is never active. A tween plays from the
// frame it is made in, advancing in the frame's Tweens phase by the engine's deltaTime (or
// unscaledDeltaTime, after SetUpdate(TweenTime::Unscaled)); its start value is read when it
// passes its delay. By default it eases with OutQuad, plays once and is killed when it
// completes. Main thread only.
//
// Awaiting: `co_await tween` in a Routine resumes in the first Routines phase after the tween
// completes or is killed; in a Task, in the main-thread queue after that. A finished tween does
// not suspend.

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

#include "engine/async/task.h"
#include "engine/tween/ease.h"
#include "engine/tween/ease_curve.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_target.h"

namespace engine {

class Sequence;
class TweenAwaiter;

class Tween {
 public:
  Tween() = default;

  // [SECTION] Settings. Each throws TweenError for a value that is not finite; on an empty
  // handle std::logic_error; on a killed tween they do nothing.
  // `overshootOrAmplitude` and `period` as in EaseParameters.
  Tween& SetEase(Ease ease);
  Tween& SetEase(Ease ease, float overshootOrAmplitude);
  Tween& SetEase(Ease ease, float overshootOrAmplitude, float period);
  // Keys are put in time order; a curve needs at least one key.
  Tween& SetEase(const EaseCurve& curve);
  // Seconds before it starts, played once (not per loop). Negative counts as zero.
  Tween& SetDelay(double seconds);
  // How many times it plays: -1 for ever; 0 counts as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is an offset from the start value (for rotations: a turn after the start).
  Tween& SetRelative(bool relative = true);
  // Off: the completed tween stays, for Restart or Rewind, until killed.
  Tween& SetAutoKill(bool autoKill);
  Tween& SetUpdate(TweenTime time);
  // Binds the tween to an object or component: once it is gone the tween stops without calling
  // back. Tweens made for an object are bound to it already.
  Tween& SetTarget(const TweenTarget& target);
  // After each step's values are written.
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);

  // [SECTION] Control. On a tween inside a sequence only Kill is allowed (std::logic_error
  // otherwise): it stops that tween and the sequence goes on without it.
  void Play();
  void Pause();
  // From the start (values shown as they began, delay played again), playing.
  void Restart();
  // Back to the start, paused.
  void Rewind();
  // Jumps to the end, calling OnComplete (and, for a sequence, the callbacks it passes). An
  // endless tween ends with the loop it is in.
  void Complete();
  void Kill(KillMode mode = KillMode::Stop);

  // [SECTION] State
  // Not killed: playing, paused or completed.
  [[nodiscard]] bool IsActive() const { return core && !core->killed; }
  [[nodiscard]] bool IsPlaying() const;
  [[nodiscard]] bool IsComplete() const { return core && core->complete; }
  // Seconds, without the delay; infinite for endless loops.
  [[nodiscard]] double Duration(IncludeLoops includeLoops = IncludeLoops::Yes) const;
  // Seconds played since the start, delay included.
  [[nodiscard]] double Elapsed() const { return core ? core->Elapsed() : 0.0; }
  [[nodiscard]] bool IsEmpty() const { return core == nullptr; }

  // Completed or killed (or empty): what routines wait for.
  [[nodiscard]] bool IsWaitOver() const { return !core || core->IsFinished(); }
  // Completes when the tween completes or is killed.
  [[nodiscard]] Task<void> WhenFinished() const;
  [[nodiscard]] TweenAwaiter operator co_await() const;

  bool operator==(const Tween& other) const { return core == other.core; }

 protected:
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core(std::move(core)) {}

  [[nodiscard]] detail::TweenCore& Core() const;
  // The core for a setting: null for a killed tween, which takes no settings.
  [[nodiscard]] detail::TweenCore* Settable() const;
  void RequireTimingChangeable() const;
  void RequireRoot() const;

  std::shared_ptr<detail::TweenCore> core;

 private:
  friend class TweenEngine;
  friend class Sequence;
};

// co_await on a Tween from a Task: resumes through the main-thread queue.
class TweenAwaiter {
 public:
  explicit TweenAwaiter(Task<void> finished)
      : finished(std::move(finished)), inner(this->finished.operator co_await()) {}

  [[nodiscard]] bool await_ready() const { return inner.await_ready(); }
  template <typename Promise>
  bool await_suspend(std::coroutine_handle<Promise> awaiting) {
    return inner.await_suspend(awaiting);
  }
  void await_resume() const { inner.await_resume(); }

 private:
  Task<void> finished;
  detail::TaskAwaiter<void> inner;
};

}  // namespace engine
