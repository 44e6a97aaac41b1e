#pragma once

#include "levels/level.h"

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

}  // namespace twindle
