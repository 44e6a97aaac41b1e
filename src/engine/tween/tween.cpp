/*
 * Turns calls on a handle into changes to the core that it shares with its copies. Setters that
 * check their arguments do so before they take the core through Settable, so a bad value throws
 * even on a killed tween. Control calls return quietly for an empty or killed handle and then,
 * Kill excepted, refuse a tween that has a parent.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/tween/tween_error.h"

namespace engine {

namespace {

void RequireFinite(float value) {
  if (!std::isfinite(value)) throw TweenError("Tween: ease parameters must be finite numbers");
}

}  // namespace

detail::TweenCore& Tween::Core() const {
  if (!core) throw std::logic_error("Tween: the handle is empty");
  return *core;
}

// An empty handle throws in Core, while a killed tween gives null so that a chain of setters runs
// through without effect.
detail::TweenCore* Tween::Settable() const {
  detail::TweenCore& tween = Core();
  return tween.killed ? nullptr : &tween;
}

// An empty handle passes here; the setters that call this then throw from Settable.
void Tween::RequireTimingChangeable() const {
  if (core && core->parent != nullptr) {
    throw TweenError("Tween: a tween inside a sequence cannot change its timing");
  }
}

void Tween::RequireRoot() const {
  if (core && core->parent != nullptr) {
    throw std::logic_error("Tween: a tween inside a sequence is played by its sequence");
  }
}

Tween& Tween::SetEase(Ease ease) {
  return SetEase(ease, DefaultEaseParameters(ease).overshootOrAmplitude,
                 DefaultEaseParameters(ease).period);
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude) {
  return SetEase(ease, overshootOrAmplitude, DefaultEaseParameters(ease).period);
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  RequireFinite(overshootOrAmplitude);
  RequireFinite(period);
  if (detail::TweenCore* tween = Settable()) {
    // With no curve, EaseChoice::Evaluate uses the named ease.
    tween->SetEase(detail::EaseChoice{ease, {overshootOrAmplitude, period}, nullptr});
  }
  return *this;
}

Tween& Tween::SetEase(const EaseCurve& curve) {
  if (curve.keys.empty()) throw TweenError("Tween: an ease curve needs at least one key");
  for (const Keyframe& key : curve.keys) {
    if (!std::isfinite(key.time) || !std::isfinite(key.value) || !std::isfinite(key.inTangent) ||
        !std::isfinite(key.outTangent)) {
      throw TweenError("Tween: ease curve keys must be finite numbers");
    }
  }
  // Sorting a copy leaves the caller's curve alone, and the stable sort keeps keys that share a
  // time in the order given.
  auto ordered = std::make_shared<EaseCurve>(curve);
  std::stable_sort(
      ordered->keys.begin(), ordered->keys.end(),
      [](const Keyframe& left, const Keyframe& right) { return left.time < right.time; });
  if (detail::TweenCore* tween = Settable()) {
    // Evaluate prefers the curve, so Ease::Linear is not used while one is set.
    tween->SetEase(detail::EaseChoice{Ease::Linear, {}, std::move(ordered)});
  }
  return *this;
}

Tween& Tween::SetDelay(double seconds) {
  if (!std::isfinite(seconds))
    throw TweenError("Tween: the delay must be a finite number of seconds");
  RequireTimingChangeable();
  if (detail::TweenCore* tween = Settable()) tween->delay = std::max(seconds, 0.0);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (loops < -1) throw TweenError("Tween: loops must be -1 (endless) or more");
  RequireTimingChangeable();
  if (detail::TweenCore* tween = Settable()) {
    // Zero loops would make the played length zero, as PlayedDuration multiplies by this count.
    tween->loops = loops == 0 ? 1 : loops;
    tween->loopType = type;
  }
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (detail::TweenCore* tween = Settable()) tween->SetRelative(relative);
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (detail::TweenCore* tween = Settable()) tween->autoKill = autoKill;
  return *this;
}

Tween& Tween::SetUpdate(TweenTime time) {
  if (detail::TweenCore* tween = Settable()) tween->time = time;
  return *this;
}

Tween& Tween::SetTarget(const TweenTarget& target) {
  if (detail::TweenCore* tween = Settable()) tween->target = target;
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (detail::TweenCore* tween = Settable()) tween->SetOnUpdate(std::move(callback));
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (detail::TweenCore* tween = Settable()) tween->SetOnComplete(std::move(callback));
  return *this;
}

// A completed tween stays at its end: the engine's step leaves it before it looks at `playing`, so
// Restart is the way to run it again.
void Tween::Play() {
  if (!IsActive()) return;
  RequireRoot();
  core->playing = true;
}

void Tween::Pause() {
  if (!IsActive()) return;
  RequireRoot();
  core->playing = false;
}

void Tween::Restart() {
  if (!IsActive()) return;
  RequireRoot();
  core->Reset();
  // Reset kills the tween when its target is gone, and a killed tween must not be marked as
  // playing.
  if (core->killed) return;
  core->playing = true;
}

void Tween::Rewind() {
  if (!IsActive()) return;
  RequireRoot();
  core->Reset();
  core->playing = false;
}

void Tween::Complete() {
  if (!IsActive()) return;
  RequireRoot();
  core->CompleteNow();
}

void Tween::Kill(KillMode mode) {
  if (!IsActive()) return;
  core->Kill(mode);
}

// Also true while the delay runs, since `playing` starts out true.
bool Tween::IsPlaying() const {
  return IsActive() && core->playing && !core->complete;
}

// A loop of 2 s played three times gives 6.0, or 2.0 with IncludeLoops::No.
double Tween::Duration(IncludeLoops includeLoops) const {
  return core ? core->PlayedDuration(includeLoops) : 0.0;
}

Task<void> Tween::WhenFinished() const {
  if (!core) return CompletedTask();
  return core->WhenFinished();
}

TweenAwaiter Tween::operator co_await() const {
  return TweenAwaiter(WhenFinished());
}

}  // namespace engine
