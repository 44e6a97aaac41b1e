/*
 * Puts the level's area into the scene and announces the level later from a timer, without holding
 * its own sequence for that time.
 */
#include "levels/load_level_command.h"

#include "di/injector.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"

namespace twindle {

void LoadLevelCommand::Inject(corvane::Injector& injector) {
  level = injector.Get<Level>();
  levelReadyToStart = injector.Get<LevelReadyToStart>();
  levelParent = injector.Get<TemplateLevelParent>();
  config = injector.Get<LevelBasedConfigs>();
  engine = injector.Get<engine::Engine>();
}

void LoadLevelCommand::Execute() {
  corvane::ReleaseHandle release = Retain();
  // Reads Config without a check; PrepareCurrentLevelCommand turns away a level that has none
  // before it dispatches PrepareLevel.
  engine::log::Info("<color=green>Loading level {} with id: {}, area: {} </color>",
                    level->LevelNumber, level->Config->LevelId, level->Config->AreaId);
  levelParent->SetLevel(*level);
  const double delay = config->LevelSettings.Get().LevelLoadingDelay;
  // The command may be gone once released, so the timer holds its own copies.
  engine->After(delay, [ready = levelReadyToStart, placed = *level] { ready->Dispatch(placed); });
  // Does not wait for the timer: whoever needs the placed level listens for LevelReadyToStart.
  release.Release();
}

}  // namespace twindle
