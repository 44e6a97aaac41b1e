/*
 * Lifts, drops, squeezes and breaks up one half. A move ends at a height measured from a rest
 * position that is taken once, and its last callback reads isUp and isInMergeProcess to start or
 * pause the float. Distances, times and forces come from the shared settings, or from a default
 * set when none were injected.
 */
#include "game/figure.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "di/injector.h"
#include "engine/scene/world.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_engine.h"
#include "game/animations_settings.h"

namespace twindle {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// For a cube straight above or below the half's origin, which has no horizontal direction.
constexpr glm::vec3 kFallbackDirection{0.0f, 0.0f, 1.0f};
constexpr float kSmallestDirection = 1e-4f;

// From the half's origin through the cube, flat; a fixed one when the cube has no flat offset.
glm::vec3 HorizontalDirection(const glm::vec3& from, const glm::vec3& to) {
  // A cube at offset (3, 5, 4) gives the flat offset (3, 0, 4) of length 5, and so the direction
  // (0.6, 0, 0.8). The length is tested before the division, which would turn a zero length into
  // NaN.
  const glm::vec3 flat(to.x - from.x, 0.0f, to.z - from.z);
  const float length = glm::length(flat);
  if (!std::isfinite(length) || length < kSmallestDirection) return kFallbackDirection;
  return flat / length;
}

}  // namespace

void Figure::Inject(corvane::Injector& injector) {
  animationsSettings = injector.Get<AnimationsSettings>();
}

void Figure::Start() {
  TakeStartPosition();
  // A shake that has run must still be there for the next wrong match, so it may not kill itself
  // at its end.
  if (auto* shake = shakeAnimation.Get()) shake->SetAutoKill(false);
}

const AnimationsSettingsData& Figure::Settings() const {
  static const AnimationsSettingsData kNone;
  return animationsSettings ? animationsSettings->Get() : kNone;
}

void Figure::TakeStartPosition() {
  if (hasStartPosition) return;
  hasStartPosition = true;
  startPosition = GetObject().GetTransform().Position();
  if (const engine::Object* root = cubesRoot.Get())
    cubesRestPosition = root->GetTransform().LocalPosition();
}

engine::Sequence Figure::ChangeState() {
  // MoveToState leaves isUp alone, so the flip is made here; when the move's last callback reads
  // it, it holds the new state.
  engine::Sequence sequence = MoveToState(!isUp);
  isUp = !isUp;
  return sequence;
}

engine::Sequence Figure::MoveToState(bool up) {
  TakeStartPosition();
  tween.Kill();
  const AnimationsSettingsData& settings = Settings();
  const glm::vec3 offset = up ? kUp * settings.moveUpHeight : glm::vec3(0.0f);
  const glm::vec3 current = GetObject().GetTransform().Position();
  // Only x and y go back to the rest position; z follows the half, so a shift along z is kept.
  // With a rest height of 0 and a lift of 2, a drop begun at 1.2 in mid-lift still ends at 0.
  startPosition.z = current.z;
  const glm::vec3 target(startPosition.x + offset.x, startPosition.y + offset.y,
                         current.z + offset.z);
  tween = engine::TweenPosition(GetObject(), target, settings.moveUpTime);
  tween.SetEase(settings.moveUpEase);
  engine::Sequence sequence = engine::Tweens(GetWorld()).CreateSequence();
  sequence.Append(tween);
  sequence.AppendCallback([self = engine::Ref<Figure>(this)] {
    if (Figure* figure = self.Get()) figure->UpdateFloat();
  });
  return sequence;
}

// Read when the move ends, so that a later move or a match decides: a half taken by a match
// keeps still while it flies.
void Figure::UpdateFloat() {
  engine::TweenAnimation* floating = floatAnimation.Get();
  if (floating == nullptr) return;
  if (isUp && !isInMergeProcess) {
    floating->Restart();
  } else {
    floating->Pause();
  }
}

void Figure::StopFloat() {
  engine::TweenAnimation* floating = floatAnimation.Get();
  if (floating == nullptr) return;
  // Killed before the reset, or its next step could move the cubes root away again.
  floating->Kill();
  if (engine::Object* root = cubesRoot.Get())
    root->GetTransform().SetLocalPosition(cubesRestPosition);
}

void Figure::SetActiveColliders(bool value) {
  for (const engine::Ref<engine::BoxCollider>& collider : boxColliders) {
    if (engine::BoxCollider* box = collider.Get()) box->SetEnabled(value);
  }
}

void Figure::EnableColliders() {
  if (!isInMergeProcess) SetActiveColliders(true);
}

void Figure::ScaleFigure() {
  // Relative, there and back: a scale of 1 goes to 0.5 in the first loop and returns to 1 in the
  // second.
  engine::TweenLocalScale(GetObject(), -0.5f, Settings().rightMergeFiguresScaleTime)
      .SetRelative()
      .SetEase(engine::Ease::InOutQuad)
      .SetLoops(2, engine::LoopType::Yoyo);
}

void Figure::FallToPieces(float force) {
  hasFallenToPieces = true;
  // EnableColliders would refuse while a match holds the half, so the switch is called directly.
  SetActiveColliders(true);
  const glm::vec3 origin = GetObject().GetTransform().Position();
  const float up = Settings().upForceFallCoef * force;
  for (const engine::Ref<Cube>& entry : cubes) {
    Cube* cube = entry.Get();
    if (cube == nullptr) continue;
    const glm::vec3 direction =
        HorizontalDirection(origin, cube->GetObject().GetTransform().Position());
    cube->ApplyForce({direction.x * force, -up, direction.z * force});
  }
}

}  // namespace twindle
