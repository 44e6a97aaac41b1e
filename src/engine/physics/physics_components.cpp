/*
 * Gives the shared component registry the names under which the box collider and the rigid body
 * are known.
 */
#include "engine/physics/physics_components.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/component_registry.h"

namespace engine {

void RegisterPhysicsComponents() {
  ComponentRegistry& registry = ComponentRegistry::Shared();
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<RigidBody>("RigidBody");
}

}  // namespace engine
