#pragma once

// One cube of a half: its body, its look, its trail and its fade-out (played by id "1").
// Its behaviour comes with the gameplay; for now it carries the authored data.

#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween_animation.h"

namespace twindle {

class Cube : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& visitor) override;

  engine::Ref<engine::RigidBody> rb;
  engine::Ref<engine::MeshRenderer> cubeRenderer;
  engine::Ref<engine::TrailRenderer> trailRenderer;
  engine::Ref<engine::TweenAnimation> disappearAnimation;
};

}  // namespace twindle
