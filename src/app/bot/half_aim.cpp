#include "app/bot/half_aim.h"

#include <limits>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/object.h"

namespace twindle {

namespace {

// The root itself when the half lists no live cube.
std::optional<glm::vec3> AimedPoint(const Figure& half) {
  const engine::Object* root = half.cubesRoot.Get();
  if (root == nullptr || !root->IsActiveInHierarchy()) return std::nullopt;
  const glm::vec3 centre = root->GetTransform().Position();
  std::optional<glm::vec3> best;
  float bestDistance = std::numeric_limits<float>::max();
  for (const engine::Ref<Cube>& reference : half.cubes) {
    const Cube* cube = reference.Get();
    if (cube == nullptr || !cube->GetObject().IsActiveInHierarchy()) continue;
    const glm::vec3 position = cube->GetObject().GetTransform().Position();
    const float distance = glm::distance(position, centre);
    // Strictly nearer: the first of equally near cubes stays, whatever the float order.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = position;
    }
  }
  return best ? best : std::optional<glm::vec3>(centre);
}

}  // namespace

std::optional<glm::vec2> HalfTapPoint(const Figure& half, const engine::Camera& camera,
                                      const engine::Screen& screen) {
  const std::optional<glm::vec3> aimed = AimedPoint(half);
  if (!aimed) return std::nullopt;
  const glm::vec3 point = camera.WorldToScreenPoint(*aimed);
  const bool onScreen = point.z > 0.0f && point.x >= 0.0f && point.y >= 0.0f &&
                        point.x < static_cast<float>(screen.Width()) &&
                        point.y < static_cast<float>(screen.Height());
  if (!onScreen) return std::nullopt;
  return glm::vec2(point.x, point.y);
}

}  // namespace twindle
