#pragma once

// A perspective camera looking along its object's forward axis (+z), up +y, right +x. The one
// projection here serves drawing, picking (rays through screen points) and placing interface
// elements over world points, so what is drawn where is also what a tap there hits.
//
// Spaces: viewport (0..1 across the screen, origin bottom left), screen (drawable pixels, origin
// bottom left, y up: the coordinates pointer events carry, sized by the engine's Screen), world.
// A point's z in screen or viewport space is its distance in front of the camera along the
// forward axis, in world units.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/ray.h"
#include "engine/scene/component.h"

namespace engine {

class Screen;

class Camera : public Component {
 public:
  void Visit(FieldVisitor& visitor) override;

  // The camera the game frames its world with: see RenderScene::MainCamera. Null when none is
  // enabled.
  [[nodiscard]] static Camera* Main(World& world);

  [[nodiscard]] int PixelWidth() const;
  [[nodiscard]] int PixelHeight() const;
  [[nodiscard]] float Aspect() const;

  [[nodiscard]] glm::mat4 ViewMatrix() const;
  // Follows the screen's current shape: a resized window changes it on the next call.
  [[nodiscard]] glm::mat4 ProjectionMatrix() const;
  // World -> clip space. The renderer draws with this and every conversion below inverts it, so
  // the two can never disagree.
  [[nodiscard]] glm::mat4 ViewProjectionMatrix() const;

  [[nodiscard]] Ray ViewportPointToRay(const glm::vec3& viewportPoint) const;
  [[nodiscard]] Ray ScreenPointToRay(const glm::vec3& screenPoint) const;
  [[nodiscard]] glm::vec3 WorldToViewportPoint(const glm::vec3& worldPoint) const;
  [[nodiscard]] glm::vec3 WorldToScreenPoint(const glm::vec3& worldPoint) const;
  [[nodiscard]] glm::vec3 ViewportToWorldPoint(const glm::vec3& viewportPoint) const;
  [[nodiscard]] glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;
  [[nodiscard]] glm::vec3 ScreenToViewportPoint(const glm::vec3& screenPoint) const;
  [[nodiscard]] glm::vec3 ViewportToScreenPoint(const glm::vec3& viewportPoint) const;

  // Vertical, degrees.
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // Lower draws; see Main.
  int depth = 0;
  // Off for a camera that only shows a passing screen: it draws while it leads, but layouts and
  // taps never take it for the game's camera.
  bool mainCamera = true;
  // The background: a vertical gradient, solid when both are equal.
  glm::vec4 backgroundTop{0.19f, 0.30f, 0.47f, 1.0f};
  glm::vec4 backgroundBottom{0.19f, 0.30f, 0.47f, 1.0f};

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  [[nodiscard]] const Screen& GetScreen() const;
};

}  // namespace engine
