#include "engine/tween/tweener.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/log/log.h"

namespace engine::detail {

void RefuseNotFinite(TweenCore& tween) {
  log::Warning("Tween: stopped a tween whose value is not a finite number");
  tween.Kill(KillMode::Stop);
}

PunchTweener::PunchTweener(TweenEngine& owner, std::function<glm::vec3()> getter,
                           std::function<void(const glm::vec3&)> setter,
                           const PunchSettings& settings)
    : TweenCore(owner), getter(std::move(getter)), setter(std::move(setter)), settings(settings) {
  // The punch shapes its own motion; the progress under it runs straight unless told otherwise.
  ease.ease = Ease::Linear;
}

float PunchTweener::Swing(float t, int vibrato, float elasticity) {
  if (t <= 0.0f || t >= 1.0f) return 0.0f;
  // `vibrato` half-swings, fading out; the swings back past the start shrink with elasticity.
  const float wave = std::sin(std::numbers::pi_v<float> * static_cast<float>(vibrato) * t);
  return (1.0f - t) * (wave >= 0.0f ? wave : wave * elasticity);
}

void PunchTweener::Render(double, double, const LoopPoint& point, Callbacks) {
  const float eased = ease.Evaluate(static_cast<float>(ProgressOf(point)));
  Write(start + settings.punch * Swing(eased, settings.vibrato, settings.elasticity));
}

void PunchTweener::Write(const glm::vec3& value) {
  if (TweenValueTraits<glm::vec3>::IsFinite(value)) [[likely]] {
    setter(value);
  } else {
    RefuseNotFinite(*this);
  }
}

}  // namespace engine::detail
