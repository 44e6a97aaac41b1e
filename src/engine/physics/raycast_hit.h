#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/box_collider.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace engine {

// What a ray cast hit. A default one (nothing hit) has the zero point.
struct RaycastHit {
  glm::vec3 point{0.0f};
  // Of the face the ray entered, world space, unit length.
  glm::vec3 normal{0.0f};
  // From the ray's origin, world units.
  float distance = 0.0f;
  Ref<Object> object;
  Ref<BoxCollider> collider;
};

}  // namespace engine
