#pragma once

// The motion demo's scene from the game's assets on the headless engine, as `--demo motion`
// opens it, with its own seed.

#include <cstdint>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "app/demo/demo_environment.h"
#include "app/demo/demos.h"
#include "app/demo/motion_demo.h"
#include "app/state_hash.h"
#include "engine/assets/resources.h"
#include "engine/physics/physics_components.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/render/engine_components.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/storage/disk_file_system.h"
#include "support/game_assets.h"
#include "support/headless_engine.h"

namespace app_test {

class MotionDemoRun {
 public:
  explicit MotionDemoRun(std::uint64_t seed)
      : resources(files, support::GameAssetsFolder() / "Resources"),
        scenes(world, resources.Templates(), files, support::GameAssetsFolder() / "Scenes") {
    engine::RegisterEngineComponents();
    engine::RegisterPhysicsComponents();
    twindle::RegisterDemoComponents();
    twindle::DemoEnvironment::Of(world).random = engine::RandomStreams(seed);
    const twindle::Demo* demo = twindle::FindDemo("motion");
    if (demo == nullptr) throw std::logic_error("no motion demo");
    scenes.LoadSceneAsync(demo->scene);
    // The scene opens at the end of the first frame's queue phase and wakes in its Update.
    headless.RunFrames(1);
  }

  void RunFrames(std::int64_t count) { headless.RunFrames(count); }

  [[nodiscard]] twindle::MotionDemo& Demo() {
    auto* demo = world.FindObjectOfType<twindle::MotionDemo>();
    if (demo == nullptr) throw std::logic_error("the scene has no MotionDemo");
    return *demo;
  }
  [[nodiscard]] twindle::DemoFigure& Figure(std::string_view name) {
    for (twindle::DemoFigure* figure : Demo().Figures()) {
      if (figure->GetObject().Name() == name) return *figure;
    }
    throw std::logic_error("no such figure");
  }
  // Where the camera shows a world point, in screen pixels.
  [[nodiscard]] glm::vec2 ScreenPoint(const glm::vec3& worldPoint) {
    const engine::Camera* camera = engine::Camera::Main(world);
    if (camera == nullptr) throw std::logic_error("the scene has no camera");
    return glm::vec2(camera->WorldToScreenPoint(worldPoint));
  }
  [[nodiscard]] std::uint64_t Hash() { return twindle::StateHash(world); }

  support::HeadlessEngine headless;
  engine::DiskFileSystem files;
  engine::Resources resources;
  engine::World world{headless.engine};
  engine::SceneManager scenes;
};

}  // namespace app_test
