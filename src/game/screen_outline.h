#pragma once

// Turns the merge points' screen fractions into world points on the "Plane" layer, at the
// settings' merge height, with the camera of the moment.

#include <memory>

#include <glm/vec3.hpp>

#include "engine/physics/layer_mask.h"
#include "engine/render/camera.h"
#include "engine/scene/ref.h"

namespace corvane {
class Injector;
}

namespace engine {
class World;
}

namespace twindle {

class AnimationsSettings;
class AreaSettings;

class ScreenOutline {
 public:
  ScreenOutline();

  void Inject(corvane::Injector& injector);
  void PostConstruct() { Prepare(); }
  // Takes the main camera. The points ask for it again each time: the game scene may load, and
  // the splash's camera go, after this is made.
  void Prepare();

  [[nodiscard]] glm::vec3 GetLeftMergePoint();
  [[nodiscard]] glm::vec3 GetRightMergePoint();
  [[nodiscard]] glm::vec3 GetCenterMergePoint();
  // The centre merge point in screen pixels, with its depth.
  [[nodiscard]] glm::vec3 GetUICenterPoint();

  [[nodiscard]] engine::LayerMask PlaneLayer() const { return planeLayer; }

 private:
  [[nodiscard]] engine::Camera* Camera();
  [[nodiscard]] glm::vec3 WorldPointOf(float viewportX, float viewportY);

  std::shared_ptr<engine::World> world;
  std::shared_ptr<AreaSettings> areaSettings;
  std::shared_ptr<AnimationsSettings> animationsSettings;
  engine::LayerMask planeLayer;
  engine::Ref<engine::Camera> cam;
};

}  // namespace twindle
