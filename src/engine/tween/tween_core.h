#pragma once

// The timeline that tweens and sequences share: delay, loops, play state, target, callbacks and
// the waits on completion. Internal to the tween folder; game code holds Tween and Sequence
// handles (tween.h, sequence.h). Main thread only.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/async/task.h"
#include "engine/async/task_completion.h"
#include "engine/tween/ease.h"
#include "engine/tween/ease_curve.h"
#include "engine/tween/tween_target.h"

namespace engine {

class TweenEngine;

enum class LoopType : std::uint8_t {
  Restart,      // each loop starts again from the start value
  Yoyo,         // every second loop plays backwards
  Incremental,  // each loop goes on from where the previous one ended
};

// Which engine delta a tween advances by: deltaTime, or unscaledDeltaTime (pauses that scale
// time to zero do not stop it).
enum class TweenTime : std::uint8_t { Scaled, Unscaled };

enum class KillMode {
  Stop,      // where it is, without OnComplete
  Complete,  // at its end, with OnComplete
};

enum class IncludeLoops { No, Yes };

namespace detail {

enum class Callbacks { Fire, Suppress };

// An ease by name with its parameters, or an authored curve.
struct EaseChoice {
  Ease ease = kDefaultEase;
  EaseParameters parameters = DefaultEaseParameters(kDefaultEase);
  std::shared_ptr<const EaseCurve> curve;

  [[nodiscard]] float Evaluate(float progress) const {
    return curve ? curve->Evaluate(progress) : EaseValue(ease, progress, parameters);
  }
};

class TweenCore {
 protected:
  // What every step reads comes first (here and in the public fields below), to share as few
  // cache lines as it can.
  double playhead = 0.0;  // seconds from the start of the timeline; moved by Goto and Reset
  double loopDuration = 0.0;
  double loopsPerSecond = 0.0;  // a multiply in each step instead of a divide

 public:
  // Frame times are sums of fractions like 1/60: a 1 s tween ends on frame 60, not 61.
  static constexpr double kTolerance = 1e-9;

  explicit TweenCore(TweenEngine& owner, bool sequence = false)
      : sequence(sequence), owner(&owner) {}
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // [SECTION] Timeline
  // Seconds of one loop (for a sequence, its layout's end); less than zero counts as zero.
  [[nodiscard]] double LoopDuration() const { return loopDuration; }
  void SetLoopDuration(double seconds) {
    loopDuration = std::max(seconds, 0.0);
    loopsPerSecond = loopDuration > 0.0 ? 1.0 / loopDuration : 0.0;
  }
  // Seconds played after the delay: every loop, or one; infinite for endless loops. A tween of
  // no length has nothing to repeat, so its loops count for nothing.
  [[nodiscard]] double PlayedDuration(IncludeLoops includeLoops) const {
    if (loopDuration <= 0.0) return 0.0;
    if (includeLoops == IncludeLoops::No) return loopDuration;
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return loopDuration * static_cast<double>(loops);
  }
  [[nodiscard]] double TimelineLength() const { return delay + PlayedDuration(IncludeLoops::Yes); }
  // Seconds from the start of the timeline, delay included.
  [[nodiscard]] double Elapsed() const { return playhead; }

  // Moves the playhead to `time` (clamped to the timeline): starts the tween once it passes the
  // delay, shows the value there, calls OnUpdate and, on reaching the end, OnComplete.
  void Goto(double seconds, Callbacks callbacks);
  // One frame's step of a tween that is not inside a sequence.
  virtual void Advance(double delta) { Goto(playhead + delta, Callbacks::Fire); }
  // Back before the start, silently: what it changed shows its start again.
  void Reset();
  // Jumps to the end (of the current loop, for endless loops), calling what it passes.
  void CompleteNow();
  void Kill(KillMode mode);
  // Stops the tween when something it is bound to is gone; true when it did.
  bool StopIfTargetGone() {
    // Checked for every tween every frame: most are bound to nothing.
    if (!sequence && target.IsNone()) return false;
    return StopIfAnyTargetGone();
  }

  // This tween's target or, for a sequence, any of its tweens' is gone.
  [[nodiscard]] virtual bool AnyTargetGone() const { return !target.IsNone() && !target.IsAlive(); }
  // This tween and, for a sequence, every tween inside it.
  virtual void ForEachTween(const std::function<void(TweenCore&)>& visit) { visit(*this); }
  virtual void SetEase(const EaseChoice& choice) = 0;
  virtual void SetRelative(bool relative) = 0;

  void SetOnUpdate(std::function<void()> callback) { Listeners().onUpdate = std::move(callback); }
  void SetOnComplete(std::function<void()> callback) {
    Listeners().onComplete = std::move(callback);
  }

  [[nodiscard]] bool IsFinished() const { return killed || complete; }
  // Completes when the tween completes or is killed.
  [[nodiscard]] Task<void> WhenFinished();

  double delay = 0.0;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  TweenTime time = TweenTime::Scaled;
  bool autoKill = true;
  bool playing = true;
  bool started = false;
  bool complete = false;
  bool killed = false;
  const bool sequence;
  TweenCore* parent = nullptr;
  TweenTarget target;
  TweenEngine* owner;

 protected:
  struct LoopPoint {
    std::int64_t loop = 0;
    double position = 0.0;  // seconds into the loop, in playing order
    bool atEnd = false;     // the end of the timeline
  };

  // Where `local` seconds after the delay fall. A point within the tolerance past the end of a
  // loop still belongs to that loop, so frame noise never flips a boundary frame.
  [[nodiscard]] LoopPoint Split(double local) const {
    if (loopDuration <= 0.0) return {0, 0.0, true};
    if (loops >= 0 && local + kTolerance >= loopDuration * static_cast<double>(loops)) {
      return {loops - 1, loopDuration, true};
    }
    if (local + kTolerance <= loopDuration) return {0, std::max(local, 0.0), false};
    return SplitLater(local);
  }
  // Progress through the loop in [0, 1], backwards in the odd loops of a yoyo.
  [[nodiscard]] double ProgressOf(const LoopPoint& point) const {
    // Exact at both ends, so that a loop's end shows exactly its end value and a yoyo's its start.
    double forward = 1.0;
    if (point.position < loopDuration) forward = point.position * loopsPerSecond;
    return IsBackward(point.loop) ? 1.0 - forward : forward;
  }
  [[nodiscard]] bool IsBackward(std::int64_t loop) const {
    return loopType == LoopType::Yoyo && loop % 2 != 0;
  }
  // A callback moved or killed this tween while it was being played.
  [[nodiscard]] bool Interrupted(double expectedElapsed) const {
    return killed || playhead != expectedElapsed;
  }

  // Reads the start values, once, when the tween first passes its delay.
  virtual void Capture() {}
  // Shows the timeline at `to`, coming from `from`.
  virtual void Render(double from, double to, const LoopPoint& point, Callbacks callbacks) = 0;
  // Shows the start values again.
  virtual void RenderStart() = 0;
  virtual void OnKilled() {}

 private:
  [[nodiscard]] LoopPoint SplitLater(double local) const;
  bool StopIfAnyTargetGone();
  void CallOnUpdate(Callbacks callbacks) const {
    if (callbacks == Callbacks::Fire && listeners && listeners->onUpdate) listeners->onUpdate();
  }
  void ReachEnd(Callbacks callbacks);
  void ResolveWaiters();

 protected:
  // Made when the first callback or wait comes: most tweens have none, and their steps then
  // touch fewer cache lines.
  struct TweenListeners {
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::vector<TaskCompletion<void>> waiters;
  };
  TweenListeners& Listeners();

  std::unique_ptr<TweenListeners> listeners;
};

}  // namespace detail

}  // namespace engine
