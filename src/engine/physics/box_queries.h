#pragma once

// Exact ray and sphere tests against oriented boxes: the broadphase only narrows the candidates,
// these decide, so a hit's point, normal and distance do not depend on the simulation's margins.

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/render/ray.h"

namespace engine {

struct OrientedBox {
  glm::vec3 center{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 halfExtents{0.5f};
};

struct BoxRayHit {
  float distance = 0.0f;
  glm::vec3 normal{0.0f};  // world space, unit length, facing the ray's origin
};

// Where the ray enters the box, no farther than maxDistance. A ray that starts inside the box
// does not hit it (there is no surface to enter), like one that passes beside it.
[[nodiscard]] std::optional<BoxRayHit> IntersectRayBox(const Ray& ray, float maxDistance,
                                                       const OrientedBox& box);

// Whether the sphere touches or overlaps the box.
[[nodiscard]] bool SphereTouchesBox(const glm::vec3& center, float radius, const OrientedBox& box);

}  // namespace engine
