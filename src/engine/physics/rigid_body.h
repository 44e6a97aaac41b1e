#pragma once

// Puts its object under the simulation. A dynamic body moves by gravity, forces and collisions
// and writes its pose to the object's transform after each frame's steps; a kinematic one
// follows the transform (tweens, code) and pushes dynamic bodies aside. The body's shape is the
// object's enabled box colliders; without any it still falls but touches nothing.

#include <array>
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/component.h"
#include "engine/scene/field_visitor.h"

namespace engine {

class PhysicsWorld;

// How AddForce reads its vector.
enum class ForceMode {
  Force,           // newtons, over the next step
  Acceleration,    // metres per second squared, over the next step, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
};

}  // namespace engine

template <>
struct engine::EnumNameTable<engine::ForceMode> {
  static constexpr std::array<engine::EnumName, 4> kNames{
      {{"Force", 0}, {"Acceleration", 1}, {"Impulse", 2}, {"VelocityChange", 3}}};
};

namespace engine {

// World space.
struct RigidBodyPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class RigidBody : public Component {
 public:
  void Visit(FieldVisitor& visitor) override;

  // Kilograms; values below a gram, and non-finite ones, are taken as a gram.
  [[nodiscard]] float Mass() const { return mass; }
  void SetMass(float value);
  [[nodiscard]] bool IsKinematic() const { return kinematic; }
  void SetKinematic(bool value);
  [[nodiscard]] bool UseGravity() const { return useGravity; }
  void SetUseGravity(bool value);
  // Fraction of the velocity (of the spin) lost per second, clamped to 0..1.
  [[nodiscard]] float Drag() const { return drag; }
  void SetDrag(float value);
  [[nodiscard]] float AngularDrag() const { return angularDrag; }
  void SetAngularDrag(float value);

  // World space, metres per second and radians per second. Zero for kinematic and frozen
  // bodies; setting them on a kinematic body does nothing.
  [[nodiscard]] glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& value);
  [[nodiscard]] glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& value);

  // World space. Ignored by kinematic and frozen bodies, and by disabled ones.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  // At a world point: off the centre it also spins the body.
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                          ForceMode mode = ForceMode::Force);

  // Resting bodies stop being simulated until something touches or pushes them.
  [[nodiscard]] bool IsSleeping() const;
  // The simulation gave this body a non-finite pose; it was stopped at its last finite one and
  // stays there until the component is enabled anew.
  [[nodiscard]] bool IsFrozen() const;
  // The body as the simulation holds it: where the last step left a dynamic body, where its
  // transform was last read for a kinematic or frozen one. None while the body is disabled.
  [[nodiscard]] std::optional<RigidBodyPose> SimulatedPose() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  float mass = 1.0f;
  bool kinematic = false;
  bool useGravity = true;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  PhysicsWorld* physics = nullptr;
};

}  // namespace engine
