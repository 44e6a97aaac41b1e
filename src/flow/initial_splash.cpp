#include "flow/initial_splash.h"

#include <string>

#include "core/app_environment.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "flow/scenes.h"

namespace twindle {

namespace {

engine::Routine OpenLoader(engine::SceneManager& scenes) {
  co_await engine::NextFrame();
  co_await scenes.LoadSceneAsync(Scenes::Loader, engine::LoadSceneMode::Additive);
  scenes.UnloadSceneAsync(Scenes::Splash);
}

}  // namespace

void InitialSplash::Start() {
  engine::World& world = GetWorld();
  engine::SceneManager& scenes = corvane::AppEnvironment::Of(world).Setup().scenes;
  world.Routines().Start(OpenLoader(scenes), engine::Ref<engine::Object>(GetObject()));
}

}  // namespace twindle
