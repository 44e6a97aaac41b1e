#pragma once

// The world's simulation: the enabled box colliders and rigid bodies of one engine World, stepped
// at a fixed 1/60 s in the frame's Physics phase (after tweens, before LateUpdate), and the
// queries that hit them. Before the steps the world reads the pose of every kinematic body and
// plain collider from its transform; after them it writes each dynamic body's pose back. Queries
// see colliders where the last Physics phase (or SyncTransforms) put them.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/loop/engine.h"
#include "engine/physics/fixed_step_accumulator.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/ray.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace engine {

class BoxCollider;
class RigidBody;
class World;
enum class ForceMode;
struct RigidBodyPose;

class PhysicsWorld {
 public:
  // Metres per second squared.
  static constexpr glm::vec3 kGravity{0.0f, -9.81f, 0.0f};

  // The world's simulation, made and hooked into its engine's Physics phase on first use.
  [[nodiscard]] static PhysicsWorld& Of(World& world);

  // Standalone, stepped only by Advance (World::Service makes one this way; Of then hooks it up).
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // [SECTION] Queries
  // The nearest collider the ray enters within maxDistance whose object's layer is in the mask.
  // A ray starting inside a box does not hit that box.
  [[nodiscard]] std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance,
                                                  LayerMask mask = LayerMask()) const;
  // Objects with a collider touching the sphere, each once, in the order their first such
  // collider was enabled.
  [[nodiscard]] std::vector<Ref<Object>> OverlapSphere(const glm::vec3& center, float radius,
                                                       LayerMask mask = LayerMask()) const;

  // [SECTION] Stepping
  // Adds `deltaSeconds` of game time and runs the fixed steps now due (see
  // FixedStepAccumulator); returns how many ran. The Physics phase calls this with deltaTime.
  int Advance(double deltaSeconds);
  // Reads the pose and scale of every collider and kinematic body from its transform now, for
  // queries right after code moved things.
  void SyncTransforms();
  [[nodiscard]] long long StepsTaken() const { return stepsTaken; }
  [[nodiscard]] const FixedStepAccumulator& Accumulator() const { return accumulator; }

  // [SECTION] Components (called by BoxCollider and RigidBody)
  void Add(BoxCollider& collider);
  void Remove(BoxCollider& collider);
  void ShapeChanged(BoxCollider& collider);
  void Add(RigidBody& body);
  void Remove(RigidBody& body);
  void SettingsChanged(RigidBody& body);
  [[nodiscard]] glm::vec3 Velocity(const RigidBody& body) const;
  void SetVelocity(RigidBody& body, const glm::vec3& value);
  [[nodiscard]] glm::vec3 AngularVelocity(const RigidBody& body) const;
  void SetAngularVelocity(RigidBody& body, const glm::vec3& value);
  void AddForce(RigidBody& body, const glm::vec3& force, ForceMode mode);
  void AddForceAtPosition(RigidBody& body, const glm::vec3& force, const glm::vec3& position,
                          ForceMode mode);
  [[nodiscard]] bool IsSleeping(const RigidBody& body) const;
  [[nodiscard]] bool IsFrozen(const RigidBody& body) const;
  [[nodiscard]] std::optional<RigidBodyPose> Pose(const RigidBody& body) const;

 private:
  // Bullet and the per-object entries, kept out of this header.
  class Impl;

  void Attach(World& world);

  std::unique_ptr<Impl> impl;
  FixedStepAccumulator accumulator;
  long long stepsTaken = 0;
  Engine* engine = nullptr;
  PhaseHookId physicsHook;
};

}  // namespace engine
