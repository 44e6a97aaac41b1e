/*
 * Holds a box's size and centre and has the physics world rebuild its shape when a setter changes
 * them. OnEnable joins that world and OnDisable leaves it.
 */
#include "engine/physics/box_collider.h"

#include <glm/common.hpp>

#include "engine/physics/physics_world.h"
#include "engine/scene/field_visitor.h"

namespace engine {

void BoxCollider::Visit(FieldVisitor& visitor) {
  VisitField(visitor, "size", size);
  VisitField(visitor, "center", center);
}

void BoxCollider::SetSize(const glm::vec3& value) {
  size = glm::abs(value);
  // While disabled only the value is stored; Add builds from it on enabling.
  if (physics != nullptr) physics->ShapeChanged(*this);
}

void BoxCollider::SetCenter(const glm::vec3& value) {
  center = value;
  if (physics != nullptr) physics->ShapeChanged(*this);
}

void BoxCollider::OnEnable() {
  physics = &PhysicsWorld::Of(GetWorld());
  physics->Add(*this);
}

void BoxCollider::OnDisable() {
  if (physics == nullptr) return;
  physics->Remove(*this);
  physics = nullptr;
}

}  // namespace engine
