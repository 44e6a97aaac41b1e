#pragma once

// The tweens that write values: one value of a getter/setter pair eased from its start to an end,
// and the punch, which shakes a vector around its start and comes back to it. Internal; made by
// TweenEngine.

#include <functional>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/tween/tween_core.h"
#include "engine/tween/tween_value.h"

namespace engine::detail {

// Kills a tween whose value to be written is not finite, and logs it.
void RefuseNotFinite(TweenCore& tween);

template <TweenValue T>
class Tweener final : public TweenCore {
 public:
  using Traits = TweenValueTraits<T>;

  Tweener(TweenEngine& owner, std::function<T()> getter, std::function<void(const T&)> setter,
          const T& endValue)
      : TweenCore(owner),
        setter(std::move(setter)),
        getter(std::move(getter)),
        endValue(endValue) {}

  void SetEase(const EaseChoice& choice) override { ease = choice; }
  void SetRelative(bool value) override { relative = value; }

  void Advance(double delta) override {
    // The step most tweens take most frames: inside their first loop, with no one listening.
    // It does what Goto does there, without the turns Goto takes for delays, loops and ends.
    const double to = playhead + delta;
    const double local = to - delay;
    if (!started || listeners || local < 0.0 || local + kTolerance >= loopDuration) {
      TweenCore::Advance(delta);
      return;
    }
    playhead = to;
    Write(Traits::Lerp(start, end, ease.Evaluate(static_cast<float>(local * loopsPerSecond))));
  }

 protected:
  void Capture() override {
    start = getter();
    end = relative ? Traits::Apply(start, endValue, 1) : endValue;
    change = Traits::Change(start, end);
  }

  void Render(double, double, const LoopPoint& point, Callbacks) override {
    const float eased = ease.Evaluate(static_cast<float>(ProgressOf(point)));
    if (loopType == LoopType::Incremental && point.loop > 0) {
      Write(Traits::Lerp(Traits::Apply(start, change, point.loop),
                         Traits::Apply(end, change, point.loop), eased));
      return;
    }
    Write(Traits::Lerp(start, end, eased));
  }

  void RenderStart() override { Write(start); }

 private:
  void Write(const T& value) {
    if (Traits::IsFinite(value)) [[likely]] {
      setter(value);
    } else {
      RefuseNotFinite(*this);
    }
  }

  // Each step's reads first.
  std::function<void(const T&)> setter;
  EaseChoice ease;
  T start{};
  T end{};
  T change{};
  std::function<T()> getter;
  T endValue;
  bool relative = false;
};

struct PunchSettings {
  glm::vec3 punch{0.0f};
  int vibrato = 10;
  float elasticity = 1.0f;
};

class PunchTweener final : public TweenCore {
 public:
  PunchTweener(TweenEngine& owner, std::function<glm::vec3()> getter,
               std::function<void(const glm::vec3&)> setter, const PunchSettings& settings);

  void SetEase(const EaseChoice& choice) override { ease = choice; }
  // A punch always comes back to where it started.
  void SetRelative(bool) override {}

  // How far along the punch the value is at eased progress `t`: 0 at both ends.
  [[nodiscard]] static float Swing(float t, int vibrato, float elasticity);

 protected:
  void Capture() override { start = getter(); }
  void Render(double from, double to, const LoopPoint& point, Callbacks callbacks) override;
  void RenderStart() override { Write(start); }

 private:
  void Write(const glm::vec3& value);

  std::function<glm::vec3()> getter;
  std::function<void(const glm::vec3&)> setter;
  PunchSettings settings;
  glm::vec3 start{0.0f};
  EaseChoice ease;
};

}  // namespace engine::detail
