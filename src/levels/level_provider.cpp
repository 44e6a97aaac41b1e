#include "levels/level_provider.h"

namespace twindle {

void LevelProvider::MoveToNext() {
  MoveTo(currentLevelNumber + 1);
}

void LevelProvider::MoveTo(int levelNumber) {
  Level level = levelBuilder->BuildLevel(levelNumber);
  currentLevelNumber = levelNumber;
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
  currentLevel = levelBuilder->BuildLevel(currentLevelNumber);
}

LevelSave LevelProvider::PrepareInitialSave() {
  return LevelSave{};
}

void LevelProvider::InjectOwner(corvane::Injector& injector) {
  levelBuilder = injector.Get<ILevelBuilder>();
}

}  // namespace twindle
