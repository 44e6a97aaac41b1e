#include "app/demo/demo_figure.h"

#include <algorithm>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/physics/rigid_body.h"
#include "engine/random/random.h"
#include "engine/scene/world.h"

namespace twindle {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// Shorter than this, a cube sits on the figure's middle and is thrown straight up.
constexpr float kSmallestOffset = 1e-4f;

}  // namespace

void DemoFigure::Setup(const DemoMotion& settings, std::shared_ptr<engine::RandomStream> stream) {
  motion = settings;
  random = std::move(stream);
  const engine::Transform& transform = GetObject().GetTransform();
  homePosition = transform.LocalPosition();
  homeRotation = transform.LocalRotation();
}

void DemoFigure::AddCube(engine::Object& cube) {
  const engine::Transform& transform = cube.GetTransform();
  cubes.push_back({engine::Ref<engine::Object>(cube), transform.LocalPosition(),
                   transform.LocalRotation(), transform.LocalScale()});
}

bool DemoFigure::Owns(const engine::Object& cube) const {
  return std::any_of(cubes.begin(), cubes.end(),
                     [&cube](const Cube& owned) { return owned.object.Get() == &cube; });
}

std::vector<engine::Object*> DemoFigure::Cubes() const {
  std::vector<engine::Object*> alive;
  for (const Cube& cube : cubes) {
    if (engine::Object* object = cube.object.Get()) alive.push_back(object);
  }
  return alive;
}

void DemoFigure::Click(engine::Object& cube) {
  switch (phase) {
    case Phase::Resting: Burst(); return;
    case Phase::Loose: Poke(cube); return;
  }
}

void DemoFigure::Burst() {
  if (phase != Phase::Resting) return;
  phase = Phase::Loose;
  restLeft = motion.restSeconds;
  const glm::vec3 center = GetObject().GetTransform().Position();
  for (engine::Object* cube : Cubes())
    Push(*cube, center);
}

void DemoFigure::Update() {
  if (phase != Phase::Loose) return;
  restLeft -= GetWorld().GetTime().deltaTime;
  if (restLeft <= 0.0) Reform();
}

void DemoFigure::Push(engine::Object& cube, const glm::vec3& center) {
  auto* body = cube.GetComponent<engine::RigidBody>();
  if (body == nullptr) return;
  const glm::vec3 position = cube.GetTransform().Position();
  const glm::vec3 offset = position - center;
  const glm::vec3 out =
      glm::length(offset) < kSmallestOffset ? glm::vec3(0.0f) : glm::normalize(offset);
  const float tiltX = Tilt();
  const float tiltZ = Tilt();
  const glm::quat tilt(glm::radians(glm::vec3(tiltX, 0.0f, tiltZ)));
  const glm::vec3 impulse = tilt * (out * motion.burstImpulse + kUp * motion.upImpulse);
  // Off the centre, so that the cube spins as it flies.
  const glm::vec3 at = position + PointInUnitSphere() * (0.5f * cube.GetTransform().LossyScale());
  body->SetKinematic(false);
  body->SetUseGravity(true);
  body->AddForceAtPosition(impulse, at, engine::ForceMode::Impulse);
}

void DemoFigure::Poke(engine::Object& cube) {
  auto* body = cube.GetComponent<engine::RigidBody>();
  if (body == nullptr || body->IsKinematic()) return;
  const glm::vec3 position = cube.GetTransform().Position();
  const glm::vec3 at = position + PointInUnitSphere() * (0.5f * cube.GetTransform().LossyScale());
  body->AddForceAtPosition(kUp * motion.pokeImpulse, at, engine::ForceMode::Impulse);
}

void DemoFigure::Reform() {
  GetObject().GetTransform().SetLocalPose(homePosition, homeRotation, glm::vec3(1.0f));
  for (const Cube& cube : cubes) {
    engine::Object* object = cube.object.Get();
    if (object == nullptr) continue;
    // Home first: the body turns kinematic where it is to stay, so it does not sweep there.
    object->GetTransform().SetLocalPose(cube.homePosition, cube.homeRotation, cube.homeScale);
    if (auto* body = object->GetComponent<engine::RigidBody>()) {
      body->SetUseGravity(false);
      body->SetKinematic(true);
    }
  }
  phase = Phase::Resting;
}

glm::vec3 DemoFigure::PointInUnitSphere() {
  while (true) {
    const glm::vec3 point(random->Uniform(-1.0, 1.0), random->Uniform(-1.0, 1.0),
                          random->Uniform(-1.0, 1.0));
    if (glm::dot(point, point) <= 1.0f) return point;
  }
}

float DemoFigure::Tilt() {
  return static_cast<float>(random->Uniform(-motion.maxTiltDegrees, motion.maxTiltDegrees));
}

}  // namespace twindle
