#pragma once

// A box that ray casts and sphere overlaps can hit, and that rigid bodies collide with. The box
// is `size` across in its object's local space (so the object's scale scales it), centred on
// `center`. Disabling the component (or its object) takes the box out of the world: a disabled
// collider is never hit.

#include <glm/vec3.hpp>

#include "engine/scene/component.h"

namespace engine {

class PhysicsWorld;

class BoxCollider : public Component {
 public:
  void Visit(FieldVisitor& visitor) override;

  [[nodiscard]] const glm::vec3& Size() const { return size; }
  [[nodiscard]] const glm::vec3& Center() const { return center; }
  // Negative sizes count as their magnitude.
  void SetSize(const glm::vec3& value);
  void SetCenter(const glm::vec3& value);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  glm::vec3 size{1.0f};
  glm::vec3 center{0.0f};
  // The world this collider is in while enabled; null otherwise.
  PhysicsWorld* physics = nullptr;
  // Order of enabling, for results that list colliders.
  unsigned long long sequence = 0;
};

}  // namespace engine
