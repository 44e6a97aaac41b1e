#pragma once

namespace engine {

// Registers the physics component types (BoxCollider, RigidBody) under their names, so templates
// and scenes can name them. Safe to call more than once.
void RegisterPhysicsComponents();

}  // namespace engine
