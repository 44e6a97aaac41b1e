#pragma once

// How the rest of the game reaches the level view in play. A weak reference: once the level's
// object is gone, Level() is null rather than dangling.

#include "engine/scene/ref.h"
#include "game/twindle_level.h"

namespace twindle {

class ILevelViewProvider {
 public:
  virtual ~ILevelViewProvider() = default;

  [[nodiscard]] virtual TwindleLevel* Level() const = 0;
  virtual void SetLevel(TwindleLevel* level) = 0;
};

class LevelViewProvider final : public ILevelViewProvider {
 public:
  [[nodiscard]] TwindleLevel* Level() const override { return level.Get(); }
  void SetLevel(TwindleLevel* value) override { level = value; }

 private:
  engine::Ref<TwindleLevel> level;
};

}  // namespace twindle
