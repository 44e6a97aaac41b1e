#pragma once

// One half of a whole figure: its cubes under the cubes root, their colliders, and the shake and
// float it plays. Its behaviour comes with the gameplay; for now it carries the authored data.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/box_collider.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_animation.h"
#include "game/cube.h"

namespace twindle {

class Figure : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& visitor) override;

  // The cubes root's local position: how far the visible cubes stand from the half's origin.
  [[nodiscard]] glm::vec3 GetOffset() const {
    const engine::Object* root = cubesRoot.Get();
    return root == nullptr ? glm::vec3(0.0f) : root->GetTransform().LocalPosition();
  }

  std::vector<engine::Ref<engine::BoxCollider>> boxColliders;
  std::vector<engine::Ref<Cube>> cubes;
  engine::Ref<engine::Object> cubesRoot;
  engine::Ref<engine::TweenAnimation> shakeAnimation;
  // Optional.
  engine::Ref<engine::TweenAnimation> floatAnimation;
  bool isUp = false;
  bool isInMergeProcess = false;
};

}  // namespace twindle
