/*
 * Keeps the current level number and the level built from it in step. Only the number is saved;
 * loading a save builds the level anew, so a changed configuration shows up at the next load.
 */
#include "levels/level_provider.h"

#include <stdexcept>

#include "engine/log/log.h"

namespace twindle {

const Level& LevelProvider::CurrentLevel() const {
  if (!currentLevel) throw std::logic_error("There is no current level");
  return *currentLevel;
}

void LevelProvider::MoveToNext() {
  MoveTo(currentLevelNumber + 1);
}

void LevelProvider::MoveTo(int levelNumber) {
  Level level = levelBuilder->BuildLevel(levelNumber);
  currentLevelNumber = levelNumber;
  // Number and level are replaced together, after the build has succeeded, and only then is a save
  // asked for.
  currentLevel = std::move(level);
  ScheduleSave();
}

Level LevelProvider::GetLevelByNumber(int levelNumber) {
  return levelBuilder->BuildLevel(levelNumber);
}

LevelSave LevelProvider::Serialize() {
  LevelSave save;
  save.Level = currentLevelNumber;
  return save;
}

void LevelProvider::Deserialize(const LevelSave& save, corvane::DateTime /*lastSaveTime*/) {
  currentLevelNumber = save.Level;
  if (currentLevelNumber < 1) {
    engine::log::Warning("LevelSave: the saved level {} is below 1; level 1 is loaded", save.Level);
    currentLevelNumber = 1;
  }
  // Emptied first: if the build throws, a level from before the load must not stay beside the
  // newly loaded number.
  currentLevel.reset();
  currentLevel = levelBuilder->BuildLevel(currentLevelNumber);
}

LevelSave LevelProvider::PrepareInitialSave() {
  return LevelSave{};
}

void LevelProvider::InjectOwner(corvane::Injector& injector) {
  levelBuilder = injector.Get<ILevelBuilder>();
}

}  // namespace twindle
