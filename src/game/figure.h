#pragma once

// One half of a whole figure: its cubes under the cubes root, their colliders, and its own
// movements: the lift and drop, the idle float while lifted, the squeeze after a right match and
// the break into cubes.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "di/injectable.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_animation.h"
#include "game/cube.h"

namespace twindle {

class AnimationsSettings;
struct AnimationsSettingsData;

class Figure : public engine::Component, public corvane::IInjectable {
 public:
  void Inject(corvane::Injector& injector) override;
  void Visit(engine::FieldVisitor& visitor) override;

  // The cubes root's local position: how far the visible cubes stand from the half's origin.
  [[nodiscard]] glm::vec3 GetOffset() const {
    const engine::Object* root = cubesRoot.Get();
    return root == nullptr ? glm::vec3(0.0f) : root->GetTransform().LocalPosition();
  }

  // Lifts a resting half or drops a lifted one, stopping the move under way. isUp flips at once,
  // before the move has run; the sequence kills itself when finished.
  [[nodiscard]] engine::Sequence ChangeState();
  // The same move to a state already decided: for a drop that must wait for the lift before it.
  [[nodiscard]] engine::Sequence MoveToState(bool up);

  void SetActiveColliders(bool value);
  void DisableColliders() { SetActiveColliders(false); }
  // Only while no match has taken the half.
  void EnableColliders();

  // Stops the idle float and puts the cubes back where they rest, so that the next float does
  // not start from wherever this one was stopped.
  void StopFloat();
  // Squeezes the half and back, over twice rightMergeFiguresScaleTime.
  void ScaleFigure();
  // Frees every cube with a push up and back toward the half's origin, where the pair met.
  void FallToPieces(float force);
  // True once its cubes fly free: they fall and fade on their own, and nothing scales them.
  [[nodiscard]] bool HasFallenToPieces() const { return hasFallenToPieces; }

  [[nodiscard]] const glm::vec3& StartPosition() const { return startPosition; }

  std::vector<engine::Ref<engine::BoxCollider>> boxColliders;
  std::vector<engine::Ref<Cube>> cubes;
  engine::Ref<engine::Object> cubesRoot;
  engine::Ref<engine::TweenAnimation> shakeAnimation;
  // Optional.
  engine::Ref<engine::TweenAnimation> floatAnimation;
  bool isUp = false;
  bool isInMergeProcess = false;

 protected:
  void Start() override;

 private:
  [[nodiscard]] const AnimationsSettingsData& Settings() const;
  // On the first move or the first frame, whichever comes first.
  void TakeStartPosition();
  void UpdateFloat();

  std::shared_ptr<AnimationsSettings> animationsSettings;
  engine::Tween tween;
  glm::vec3 startPosition{0.0f};
  glm::vec3 cubesRestPosition{0.0f};
  bool hasStartPosition = false;
  bool hasFallenToPieces = false;
};

}  // namespace twindle
