/*
 * Builds the camera's matrices and converts points between world, viewport and screen space.
 * Conversions that involve screen pixels go through viewport space, scaling x and y by the screen
 * size and leaving z alone. World to viewport multiplies by the view-projection matrix; the way
 * back casts a ray with that matrix's inverse. No result is cached, so each call reads the
 * transform, the fields and the screen size as they are at that moment.
 */
#include "engine/render/camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/loop/screen.h"
#include "engine/render/render_scene.h"
#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

// The inverse matrix gives homogeneous coordinates; dividing by w is what turns them into a world
// position.
glm::vec3 Unproject(const glm::mat4& inverseViewProjection, const glm::vec3& ndc) {
  const glm::vec4 world = inverseViewProjection * glm::vec4(ndc, 1.0f);
  return glm::vec3(world) / world.w;
}

}  // namespace

void Camera::Visit(FieldVisitor& visitor) {
  VisitField(visitor, "fieldOfView", fieldOfView);
  VisitField(visitor, "nearClipPlane", nearClipPlane);
  VisitField(visitor, "farClipPlane", farClipPlane);
  VisitField(visitor, "depth", depth);
  VisitField(visitor, "mainCamera", mainCamera);
  VisitField(visitor, "backgroundTop", backgroundTop);
  VisitField(visitor, "backgroundBottom", backgroundBottom);
}

Camera* Camera::Main(World& world) {
  return world.Service<RenderScene>().MainCamera();
}

const Screen& Camera::GetScreen() const {
  return GetWorld().GetEngine().GetScreen();
}

int Camera::PixelWidth() const {
  return GetScreen().Width();
}
int Camera::PixelHeight() const {
  return GetScreen().Height();
}
float Camera::Aspect() const {
  return GetScreen().Aspect();
}

glm::mat4 Camera::ViewMatrix() const {
  // Scale on the camera's object does not stretch the view.
  const Transform& transform = GetObject().GetTransform();
  // Rotation applies first, then translation, which maps camera space to world space; the inverse
  // therefore maps world to camera space.
  const glm::mat4 pose =
      glm::translate(glm::mat4(1.0f), transform.Position()) * glm::mat4_cast(transform.Rotation());
  return glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const {
  // Left-handed: view space looks down +z, as the object's forward axis does.
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

// The right-hand factor applies first: world to view, then view to clip.
glm::mat4 Camera::ViewProjectionMatrix() const {
  return ProjectionMatrix() * ViewMatrix();
}

// Maps x and y from 0..1 to -1..1 (0.25 becomes -0.5) and ignores z. The ray starts on the near
// plane, not at the camera, and its direction has unit length. Depths -1 and 1 are the near and
// far planes in the clip range ProjectionMatrix uses, so the two must change together.
Ray Camera::ViewportPointToRay(const glm::vec3& viewportPoint) const {
  const glm::mat4 inverseViewProjection = glm::inverse(ViewProjectionMatrix());
  const glm::vec2 ndc = glm::vec2(viewportPoint) * 2.0f - 1.0f;
  const glm::vec3 nearPoint = Unproject(inverseViewProjection, {ndc, -1.0f});
  const glm::vec3 farPoint = Unproject(inverseViewProjection, {ndc, 1.0f});
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const glm::vec3& screenPoint) const {
  return ViewportPointToRay(ScreenToViewportPoint(screenPoint));
}

// A point behind the camera gets a negative z and mirrored x and y, so x and y are meaningful only
// while z is positive.
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& worldPoint) const {
  const glm::vec4 clip = ViewProjectionMatrix() * glm::vec4(worldPoint, 1.0f);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // The perspective puts the distance along the forward axis into w.
  return {ndc * 0.5f + 0.5f, clip.w};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& worldPoint) const {
  return ViewportToScreenPoint(WorldToViewportPoint(worldPoint));
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewportPoint) const {
  // The point on the ray through (x, y) whose distance along the forward axis is z.
  const Ray ray = ViewportPointToRay(viewportPoint);
  const glm::vec3 forward = GetObject().GetTransform().Forward();
  const glm::vec3 cameraPosition = GetObject().GetTransform().Position();
  // The ray already starts at the near plane's depth, and an off-centre ray gains less than one
  // unit of depth per unit travelled. For z = 10, a near depth of 0.3 and along = 0.8, the point
  // lies (10 - 0.3) / 0.8 = 12.125 units down the ray.
  const float nearDepth = glm::dot(ray.origin - cameraPosition, forward);
  const float along = glm::dot(ray.direction, forward);
  return ray.GetPoint((viewportPoint.z - nearDepth) / along);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screenPoint) const {
  return {screenPoint.x / static_cast<float>(PixelWidth()),
          screenPoint.y / static_cast<float>(PixelHeight()), screenPoint.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewportPoint) const {
  return {viewportPoint.x * static_cast<float>(PixelWidth()),
          viewportPoint.y * static_cast<float>(PixelHeight()), viewportPoint.z};
}

void Camera::OnEnable() {
  GetWorld().Service<RenderScene>().Add(*this);
}

// The scene keeps a plain pointer to the camera, so it has to be taken out here.
void Camera::OnDisable() {
  GetWorld().Service<RenderScene>().Remove(*this);
}

}  // namespace engine
