/*
 * Each test gets a fresh engine and world. AddBody builds on AddBox, so the object already has its
 * collider when the rigid body is added. The returned references point to things that live in the
 * world, so they must not outlive the fixture.
 */
#pragma once

// A headless engine and world with helpers that place box colliders and rigid bodies.

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "support/headless_engine.h"

namespace support {

struct BoxDef {
  glm::vec3 position{0.0f};
  glm::vec3 size{1.0f};
  std::string layer = "Default";
  // Quaternion order is w, x, y, z, so this is no rotation.
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class PhysicsFixture : public testing::Test {
 protected:
  engine::Object& AddBox(std::string name, const BoxDef& def) {
    engine::Object& object = world.CreateObject(std::move(name));
    // A misspelt layer name becomes -1 here.
    object.SetLayer(engine::LayerMask::NameToLayer(def.layer));
    object.GetTransform().SetLocalPose(def.position, def.rotation, {1, 1, 1});
    object.AddComponent<engine::BoxCollider>().SetSize(def.size);
    return object;
  }

  engine::RigidBody& AddBody(std::string name, const BoxDef& def, float mass = 1.0f) {
    engine::Object& object = AddBox(std::move(name), def);
    auto& body = object.AddComponent<engine::RigidBody>();
    body.SetMass(mass);
    return body;
  }

  [[nodiscard]] engine::PhysicsWorld& Physics() { return engine::PhysicsWorld::Of(world); }

  // Must stay above world: members are built in this order and destroyed in reverse, and the world
  // is constructed with this engine.
  HeadlessEngine headless;
  engine::World world{headless.engine};
};

}  // namespace support
