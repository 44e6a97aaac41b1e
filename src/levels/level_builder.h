#pragma once

#include "levels/level.h"

namespace twindle {

// Turns a level number into what it plays: order, then configuration, then area.
class ILevelBuilder {
 public:
  virtual ~ILevelBuilder() = default;
  [[nodiscard]] virtual Level BuildLevel(int levelNumber) = 0;
};

}  // namespace twindle
