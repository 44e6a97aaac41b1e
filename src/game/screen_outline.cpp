/*
 * Finds where merging halves meet: a viewport fraction becomes a ray from the main camera, the ray
 * is tested against the plane layer, and the hit's x and z are kept at the configured height. The
 * public getters differ only in the fraction they pass to WorldPointOf, except GetUICenterPoint,
 * which projects the centre point back to the screen.
 */
#include "game/screen_outline.h"

#include "di/injector.h"
#include "engine/physics/physics_world.h"
#include "engine/render/ray.h"
#include "engine/scene/world.h"
#include "game/animations_settings.h"
#include "game/area_settings.h"

namespace twindle {

namespace {

// A plane farther along the ray than this counts as missed.
constexpr float kMergeRayLength = 100.0f;

}  // namespace

ScreenOutline::ScreenOutline() : planeLayer(engine::LayerMask::GetMask({"Plane"})) {}

void ScreenOutline::Inject(corvane::Injector& injector) {
  world = injector.Get<engine::World>();
  areaSettings = injector.Get<AreaSettings>();
  animationsSettings = injector.Get<AnimationsSettings>();
}

void ScreenOutline::Prepare() {
  cam = engine::Camera::Main(*world);
}

// The main camera of the moment: this is made while the splash's camera still leads.
engine::Camera* ScreenOutline::Camera() {
  cam = engine::Camera::Main(*world);
  return cam.Get();
}

glm::vec3 ScreenOutline::WorldPointOf(float viewportX, float viewportY) {
  const float height = animationsSettings->Get().mergePointHeight;
  engine::Camera* camera = Camera();
  if (camera == nullptr) return {0.0f, height, 0.0f};
  const engine::Ray ray = camera->ViewportPointToRay({viewportX, viewportY, 0.0f});
  // A ray that meets no plane gives the zero point, at the merge height.
  const auto hit = engine::PhysicsWorld::Of(*world).Raycast(ray, kMergeRayLength, planeLayer);
  const glm::vec3 point = hit ? hit->point : glm::vec3(0.0f);
  // The hit's own y is dropped, so all merge points share one height whatever the plane's.
  return {point.x, height, point.z};
}

glm::vec3 ScreenOutline::GetLeftMergePoint() {
  const AreaSettingsData& area = areaSettings->Get();
  return WorldPointOf(area.xMergeOffset, area.yMergeOffset);
}

// Mirrors the left point about the screen's middle: an xMergeOffset of 0.2 gives fractions 0.2 and
// 0.8, at the same yMergeOffset.
glm::vec3 ScreenOutline::GetRightMergePoint() {
  const AreaSettingsData& area = areaSettings->Get();
  return WorldPointOf(1.0f - area.xMergeOffset, area.yMergeOffset);
}

glm::vec3 ScreenOutline::GetCenterMergePoint() {
  return WorldPointOf(0.5f, areaSettings->Get().yMergeOffset);
}

glm::vec3 ScreenOutline::GetUICenterPoint() {
  const glm::vec3 center = GetCenterMergePoint();
  engine::Camera* camera = Camera();
  // Without a camera there is nothing to project with, and the result is the zero point.
  return camera == nullptr ? glm::vec3(0.0f) : camera->WorldToScreenPoint(center);
}

}  // namespace twindle
