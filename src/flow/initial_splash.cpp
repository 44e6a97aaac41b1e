/*
 * Replaces the splash scene with the loader scene through a routine that runs over several frames.
 */
#include "flow/initial_splash.h"

#include <string>

#include <fmt/core.h>

#include "core/app_environment.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "flow/scenes.h"

namespace twindle {

namespace {

// `setup` is held by reference across the waits, so it must outlive the routine.
engine::Routine OpenLoader(const corvane::AppSetup& setup) {
  co_await engine::NextFrame();
  // Additive loading keeps the splash scene in place while the loader comes in.
  const auto loading = setup.scenes.LoadSceneAsync(Scenes::Loader, engine::LoadSceneMode::Additive);
  co_await loading;
  if (!loading->Succeeded()) {
    // The application root is in the loader: nothing else would end the run.
    corvane::ReportStartFailure(
        setup, fmt::format("Scene {} could not be loaded: {}", Scenes::Loader, loading->Error()));
    co_return;
  }
  // Reached only after a successful load; on failure the splash scene is left loaded.
  setup.scenes.UnloadSceneAsync(Scenes::Splash);
}

}  // namespace

void InitialSplash::Start() {
  engine::World& world = GetWorld();
  const corvane::AppSetup& setup = corvane::AppEnvironment::Of(world).Setup();
  world.Routines().Start(OpenLoader(setup), engine::Ref<engine::Object>(GetObject()));
}

}  // namespace twindle
