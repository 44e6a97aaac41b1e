#pragma once

#include <memory>
#include <optional>

#include "levels/level.h"
#include "levels/level_builder.h"
#include "levels/level_save.h"
#include "saves/saveable_component.h"

namespace twindle {

class ILevelProvider {
 public:
  virtual ~ILevelProvider() = default;

  [[nodiscard]] virtual int CurrentLevelNumber() const = 0;
  // False until a level has been built for the current number (a saved number whose level fails
  // to build leaves none).
  [[nodiscard]] virtual bool HasCurrentLevel() const = 0;
  // Throws std::logic_error when there is no current level, so that nothing is prepared from an
  // empty one.
  [[nodiscard]] virtual const Level& CurrentLevel() const = 0;
  virtual void MoveToNext() = 0;
  // Builds the level first: when that throws, the exception reaches the caller and the current
  // number and level stay as they were, and no save is asked for.
  virtual void MoveTo(int levelNumber) = 0;
  // Builds the level without making it the current one.
  [[nodiscard]] virtual Level GetLevelByNumber(int levelNumber) = 0;
};

class LevelProvider final : public corvane::SaveableComponent<LevelSave>, public ILevelProvider {
 public:
  [[nodiscard]] int CurrentLevelNumber() const override { return currentLevelNumber; }
  [[nodiscard]] bool HasCurrentLevel() const override { return currentLevel.has_value(); }
  [[nodiscard]] const Level& CurrentLevel() const override;
  void MoveToNext() override;
  void MoveTo(int levelNumber) override;
  [[nodiscard]] Level GetLevelByNumber(int levelNumber) override;

  [[nodiscard]] LevelSave Serialize() override;
  // A saved number below 1 loads as level 1. When the level fails to build, the number is kept,
  // there is no current level and the failure is rethrown for the save module to log.
  void Deserialize(const LevelSave& save, corvane::DateTime lastSaveTime) override;

 protected:
  [[nodiscard]] LevelSave PrepareInitialSave() override;
  void InjectOwner(corvane::Injector& injector) override;

 private:
  std::shared_ptr<ILevelBuilder> levelBuilder;
  int currentLevelNumber = 1;
  std::optional<Level> currentLevel;
};

}  // namespace twindle
