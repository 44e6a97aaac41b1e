/*
 * Tests rays and spheres in the box's own axes, where it spans -halfExtents to halfExtents. The
 * ray test narrows an entry and an exit distance axis by axis; the sphere test measures from its
 * centre to the nearest point of the box.
 */
#include "engine/physics/box_queries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {

std::optional<BoxRayHit> IntersectRayBox(const Ray& ray, float maxDistance,
                                         const OrientedBox& box) {
  const glm::quat toLocal = glm::inverse(box.rotation);
  const glm::vec3 origin = toLocal * (ray.origin - box.center);
  const glm::vec3 direction = toLocal * ray.direction;
  float enter = -std::numeric_limits<float>::infinity();
  float leave = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  float enterSign = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float extent = box.halfExtents[axis];
    if (direction[axis] == 0.0f) {
      // Parallel to this pair of faces: inside the slab or never.
      if (std::abs(origin[axis]) > extent) return std::nullopt;
      continue;
    }
    float near = (-extent - origin[axis]) / direction[axis];
    float far = (extent - origin[axis]) / direction[axis];
    // Entering through the face the ray travels toward, whose normal faces against it.
    float sign = -1.0f;
    // With extent 1, origin 3 and direction -1 the planes lie at 4 and 2: swapped, the ray enters
    // at 2 through the +1 face.
    if (near > far) {
      std::swap(near, far);
      sign = 1.0f;
    }
    if (near > enter) {
      enter = near;
      enterAxis = axis;
      enterSign = sign;
    }
    leave = std::min(leave, far);
    if (enter > leave) return std::nullopt;
  }
  // A negative entry means the ray starts inside or beyond the box; enterAxis stays -1 when the
  // direction is all zeros.
  if (enterAxis < 0 || enter < 0.0f || enter > maxDistance) return std::nullopt;
  glm::vec3 localNormal(0.0f);
  localNormal[enterAxis] = enterSign;
  return BoxRayHit{enter, glm::normalize(box.rotation * localNormal)};
}

bool SphereTouchesBox(const glm::vec3& center, float radius, const OrientedBox& box) {
  const glm::vec3 local = glm::inverse(box.rotation) * (center - box.center);
  const glm::vec3 closest = glm::clamp(local, -box.halfExtents, box.halfExtents);
  const glm::vec3 offset = local - closest;
  return glm::dot(offset, offset) <= radius * radius;
}

}  // namespace engine
