/*
 * Makes the game scene the active one and announces that it has loaded, provided the signal was
 * injected first.
 */
#include "flow/game_scene_checker.h"

#include "engine/log/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "flow/scenes.h"
#include "util/execute_in_next_frame.h"

namespace twindle {

void GameSceneChecker::Inject(corvane::Injector& injector) {
  gameSceneLoaded = injector.Get<GameSceneLoaded>();
}

void GameSceneChecker::Start() {
  engine::World& world = GetWorld();
  if (engine::Scene* game = world.GetScene(Scenes::Game)) world.SetActiveScene(*game);
  // The signal stays null when Inject was not called; the scene has been made active by then, so
  // it still opens without the announcement.
  if (gameSceneLoaded == nullptr) {
    engine::log::Warning(
        "The game scene opened without the application context; nothing announced");
    return;
  }
  corvane::ExecuteInNextFrame(*this, [this] {
    engine::log::Info("Game scene loaded on frame {}", GetWorld().GetTime().frameCount + 1);
    gameSceneLoaded->Dispatch();
  });
}

}  // namespace twindle
