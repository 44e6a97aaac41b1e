#pragma once

#include <memory>

#include "levels/level.h"
#include "levels/level_builder.h"
#include "levels/level_save.h"
#include "saves/saveable_component.h"

namespace twindle {

class ILevelProvider {
 public:
  virtual ~ILevelProvider() = default;

  [[nodiscard]] virtual int CurrentLevelNumber() const = 0;
  [[nodiscard]] virtual const Level& CurrentLevel() const = 0;
  virtual void MoveToNext() = 0;
  virtual void MoveTo(int levelNumber) = 0;
  // Builds the level without making it the current one.
  [[nodiscard]] virtual Level GetLevelByNumber(int levelNumber) = 0;
};

class LevelProvider final : public corvane::SaveableComponent<LevelSave>, public ILevelProvider {
 public:
  [[nodiscard]] int CurrentLevelNumber() const override { return currentLevelNumber; }
  [[nodiscard]] const Level& CurrentLevel() const override { return currentLevel; }
  void MoveToNext() override;
  void MoveTo(int levelNumber) override;
  [[nodiscard]] Level GetLevelByNumber(int levelNumber) override;

  [[nodiscard]] LevelSave Serialize() override;
  void Deserialize(const LevelSave& save, corvane::DateTime lastSaveTime) override;

 protected:
  [[nodiscard]] LevelSave PrepareInitialSave() override;
  void InjectOwner(corvane::Injector& injector) override;

 private:
  std::shared_ptr<ILevelBuilder> levelBuilder;
  int currentLevelNumber = 1;
  Level currentLevel;
};

}  // namespace twindle
