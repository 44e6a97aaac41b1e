#pragma once

// One cube of a half: its body, its look, its trail and its fade-out (played by id "1"). At rest
// it is a kinematic body without gravity; ApplyForce frees it.

#include <memory>

#include <glm/vec3.hpp>

#include "di/injectable.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween_animation.h"

namespace engine {
class RandomStreams;
}

namespace twindle {

class AnimationsSettings;

class Cube : public engine::Component, public corvane::IInjectable {
 public:
  void Inject(corvane::Injector& injector) override;
  void Visit(engine::FieldVisitor& visitor) override;

  // Makes the body dynamic under gravity and pushes it against `impulse` (newton-seconds, world
  // space), tilted at random and off its centre so that it spins; then fades it out.
  void ApplyForce(const glm::vec3& impulse);

  engine::Ref<engine::RigidBody> rb;
  engine::Ref<engine::MeshRenderer> cubeRenderer;
  engine::Ref<engine::TrailRenderer> trailRenderer;
  engine::Ref<engine::TweenAnimation> disappearAnimation;

 protected:
  void Awake() override;

 private:
  // The trail's tail takes the cube's colour.
  void TintTrail();

  std::shared_ptr<AnimationsSettings> animationsSettings;
  std::shared_ptr<engine::RandomStreams> randomStreams;
};

}  // namespace twindle
