/*
 * Holds a body's settings and passes everything about its motion on to the PhysicsWorld it is
 * registered with. The `physics` pointer is set from OnEnable to OnDisable and decides how the
 * other methods act. Settings live in the component, so they can change while it is disabled, and
 * the world is told of changes only while it is enabled. Velocities, forces and pose have no copy
 * here: without a world, reads give neutral answers and writes are dropped.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// The finite test comes first because std::clamp would let NaN through. Infinity gives 0, not 1,
// while 1.5 gives 1.
float Fraction(float value) {
  return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

void RigidBody::Visit(FieldVisitor& visitor) {
  VisitField(visitor, "mass", mass);
  VisitField(visitor, "isKinematic", kinematic);
  VisitField(visitor, "useGravity", useGravity);
  VisitField(visitor, "drag", drag);
  VisitField(visitor, "angularDrag", angularDrag);
}

// Stores the value as given, so Mass() can return less than the gram the simulation uses.
void RigidBody::SetMass(float value) {
  if (mass == value) return;
  mass = value;
  if (physics != nullptr) physics->SettingsChanged(*this);
}

void RigidBody::SetKinematic(bool value) {
  if (kinematic == value) return;
  kinematic = value;
  if (physics != nullptr) physics->SettingsChanged(*this);
}

void RigidBody::SetUseGravity(bool value) {
  if (useGravity == value) return;
  useGravity = value;
  if (physics != nullptr) physics->SettingsChanged(*this);
}

void RigidBody::SetDrag(float value) {
  drag = Fraction(value);
  if (physics != nullptr) physics->SettingsChanged(*this);
}

void RigidBody::SetAngularDrag(float value) {
  angularDrag = Fraction(value);
  if (physics != nullptr) physics->SettingsChanged(*this);
}

glm::vec3 RigidBody::Velocity() const {
  return physics == nullptr ? glm::vec3(0.0f) : physics->Velocity(*this);
}

void RigidBody::SetVelocity(const glm::vec3& value) {
  if (physics != nullptr) physics->SetVelocity(*this, value);
}

glm::vec3 RigidBody::AngularVelocity() const {
  return physics == nullptr ? glm::vec3(0.0f) : physics->AngularVelocity(*this);
}

void RigidBody::SetAngularVelocity(const glm::vec3& value) {
  if (physics != nullptr) physics->SetAngularVelocity(*this, value);
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (physics != nullptr) physics->AddForce(*this, force, mode);
}

void RigidBody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                                   ForceMode mode) {
  if (physics != nullptr) physics->AddForceAtPosition(*this, force, position, mode);
}

bool RigidBody::IsSleeping() const {
  return physics != nullptr && physics->IsSleeping(*this);
}

bool RigidBody::IsFrozen() const {
  return physics != nullptr && physics->IsFrozen(*this);
}

// An empty result tells a disabled body from one resting at the origin.
std::optional<RigidBodyPose> RigidBody::SimulatedPose() const {
  if (physics == nullptr) return std::nullopt;
  return physics->Pose(*this);
}

void RigidBody::OnEnable() {
  physics = &PhysicsWorld::Of(GetWorld());
  physics->Add(*this);
}

// Clears the pointer only after Remove, which is called through it.
void RigidBody::OnDisable() {
  if (physics == nullptr) return;
  physics->Remove(*this);
  physics = nullptr;
}

}  // namespace engine
