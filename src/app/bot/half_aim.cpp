/*
 * Tries the live cubes of a half from the middle outwards and returns the screen position of the
 * first that passes two tests: it lies on the screen, and a ray through that position hits the
 * half itself. The cheap screen test comes first, so a ray is cast only for cubes that pass it.
 */
#include "app/bot/half_aim.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/render/ray.h"
#include "engine/scene/object.h"

namespace twindle {

namespace {

// In world units: a half beyond this reach is not hit and so gets no tap point.
constexpr float kAimRayLength = 100.0f;

bool IsOnScreen(const glm::vec3& point, const engine::Screen& screen) {
  // Points behind the camera can still project to coordinates within the screen, hence the test on
  // z. The far edges are exclusive: on a screen 1920 wide, 1919.5 passes and 1920 does not.
  return point.z > 0.0f && point.x >= 0.0f && point.y >= 0.0f &&
         point.x < static_cast<float>(screen.Width()) &&
         point.y < static_cast<float>(screen.Height());
}

// The ray may report a child object such as a cube, so the climb through its parents decides
// whether the hit lies within the half.
bool BelongsTo(const engine::Object* object, const engine::Object& half) {
  for (; object != nullptr; object = object->Parent()) {
    if (object == &half) return true;
  }
  return false;
}

// The half's live cubes, nearest to its cubes root first (the first of equally near stays).
std::vector<glm::vec3> CubesFromTheMiddle(const Figure& half, const glm::vec3& centre) {
  std::vector<glm::vec3> positions;
  for (const engine::Ref<Cube>& reference : half.cubes) {
    const Cube* cube = reference.Get();
    if (cube == nullptr || !cube->GetObject().IsActiveInHierarchy()) continue;
    positions.push_back(cube->GetObject().GetTransform().Position());
  }
  // The order of the cube list decides between equal distances, so the same scene gives the same
  // order of candidates.
  std::stable_sort(positions.begin(), positions.end(),
                   [&centre](const glm::vec3& a, const glm::vec3& b) {
                     return glm::distance(a, centre) < glm::distance(b, centre);
                   });
  return positions;
}

}  // namespace

std::optional<glm::vec2> HalfTapPoint(const Figure& half, const engine::Camera& camera,
                                      const engine::Screen& screen) {
  const engine::Object* root = half.cubesRoot.Get();
  if (root == nullptr || !root->IsActiveInHierarchy()) return std::nullopt;
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(half.GetWorld());
  const engine::LayerMask figures = engine::LayerMask::GetMask({"Figure"});
  for (const glm::vec3& cube : CubesFromTheMiddle(half, root->GetTransform().Position())) {
    const glm::vec3 point = camera.WorldToScreenPoint(cube);
    if (!IsOnScreen(point, screen)) continue;
    // Only where the half itself shows: another half or a loose cube in front takes the tap.
    const auto hit = physics.Raycast(camera.ScreenPointToRay(point), kAimRayLength, figures);
    // A miss is treated like a covered cube: the next candidate gets its turn, and the result is
    // none once they run out.
    if (!hit || !BelongsTo(hit->object.Get(), half.GetObject())) continue;
    return glm::vec2(point.x, point.y);
  }
  return std::nullopt;
}

}  // namespace twindle
