/*
 * Each Execute hands a coroutine to the routine provider and returns; the coroutine does the scene
 * work and reports through a callback. When the command holds its sequence, that callback carries
 * the Retain() handle, which releases or fails it. Inject must run first, since the coroutines get
 * their own copies of the injected pointers.
 */
#include "flow/switch_scene_command.h"

#include <functional>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "di/injector.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"

namespace twindle {

namespace {

// Names are copied out because SwitchScenes suspends between unloads, and the world's own list can
// change meanwhile.
std::vector<std::string> ScenesToUnload(engine::World& world) {
  std::vector<std::string> names;
  for (const engine::Scene* scene : world.LoadedScenes()) {
    if (scene->Name() != Scenes::Loader && scene->Name() != Scenes::Splash) {
      names.push_back(scene->Name());
    }
  }
  return names;
}

// `done` gets why the scene did not load, empty when it did. Everything is passed by value: a
// command that does not hold its sequence is gone long before the load ends.
engine::Routine SwitchScenes(std::shared_ptr<engine::SceneManager> scenes,
                             std::shared_ptr<engine::World> world, std::string sceneName,
                             std::function<void(const std::string& failure)> done) {
  // Unloading comes first, so when Game replaces Game, the lookup by name below cannot return the
  // old scene.
  for (const std::string& name : ScenesToUnload(*world)) {
    co_await scenes->UnloadSceneAsync(name);
  }
  const auto loading = scenes->LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
  while (!loading->IsDone())
    co_await engine::WaitForSecondsRealtime{SwitchSceneCommand::kLoadCheckSeconds};
  // A load that succeeds but leaves no scene under that name also counts as a failure.
  engine::Scene* loaded = loading->Succeeded() ? world->GetScene(sceneName) : nullptr;
  std::string failure;
  if (loaded == nullptr) {
    failure = fmt::format("Cannot switch to the scene {}: {}", sceneName, loading->Error());
    engine::log::Error("{}", failure);
  } else {
    world->SetActiveScene(*loaded);
  }
  // Called last, so a held sequence goes on only once the new scene is active. Without a callback,
  // a failure is only logged.
  if (done) done(failure);
}

// Calls `done` without testing it, so callers must pass a non-empty one.
engine::Routine UnloadScene(std::shared_ptr<engine::SceneManager> scenes, std::string sceneName,
                            std::function<void()> done) {
  co_await scenes->UnloadSceneAsync(sceneName);
  done();
}

}  // namespace

void SwitchSceneCommand::Inject(corvane::Injector& injector) {
  routines = injector.Get<corvane::IRoutineProvider>();
  scenes = injector.Get<engine::SceneManager>();
  world = injector.Get<engine::World>();
}

void SwitchSceneCommand::Execute() {
  std::function<void(const std::string&)> done;
  if (BlockExecution()) {
    done = [release = Retain()](const std::string& failure) {
      if (failure.empty()) {
        release.Release();
      } else {
        release.Fail(failure);
      }
    };
  }
  routines->StartRoutine(SwitchScenes(scenes, world, std::string(Scene()), std::move(done)));
}

void UnloadGameSceneCommand::Inject(corvane::Injector& injector) {
  routines = injector.Get<corvane::IRoutineProvider>();
  scenes = injector.Get<engine::SceneManager>();
}

void UnloadGameSceneCommand::Execute() {
  routines->StartRoutine(
      UnloadScene(scenes, std::string(Scenes::Game), [release = Retain()] { release.Release(); }));
}

}  // namespace twindle
