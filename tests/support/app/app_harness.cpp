/*
 * Sets up a world for tests on the game's own assets, registers the component types and provides
 * the environment. AddRoot then creates the root scene and its AppRoot, so the environment is in
 * place before the root exists.
 */
#include "support/app/app_harness.h"

#include <cstdlib>
#include <stdexcept>

#include "core/app_root.h"
#include "core/core_components.h"
#include "engine/physics/physics_components.h"
#include "engine/render/engine_components.h"
#include "engine/scene/object.h"

namespace support {

namespace {

std::filesystem::path GameAssets() {
  const char* assets = std::getenv("TWINDLE_ASSETS_DIR");
  // Building a path from a null pointer is undefined, so an unset variable is reported here. A
  // variable set to empty text passes this check.
  if (assets == nullptr) throw std::runtime_error("TWINDLE_ASSETS_DIR is not set");
  return assets;
}

}  // namespace

AppHarness::AppHarness(corvane::BuildType buildType,
                       std::function<corvane::ModuleInstallerList()> installers)
    : resources(files, GameAssets() / "Resources"),
      scenes(world, resources.Templates(), files, GameAssets() / "Scenes") {
  engine::RegisterEngineComponents();
  engine::RegisterPhysicsComponents();
  corvane::RegisterCoreComponents();
  // The failure callback captures this, so the harness must keep its address and outlive whatever
  // may call it.
  corvane::AppEnvironment::Of(world).Provide(
      {.buildType = buildType,
       .createInstallers = std::move(installers),
       .engine = headless.engine,
       .world = world,
       .scenes = scenes,
       .resources = resources,
       .store = store,
       .random = random,
       .workers = headless.workers,
       .files = files,
       .dataFolder = data.Path(),
       .onStartFailed = [this](std::string_view reason) { startFailure = reason; }});
}

AppHarness::~AppHarness() = default;

corvane::AppRoot& AppHarness::AddRoot() {
  engine::Scene& scene = world.CreateScene("Root Scene");
  world.SetActiveScene(scene);
  return world.CreateObject("App Root").AddComponent<corvane::AppRoot>();
}

}  // namespace support
