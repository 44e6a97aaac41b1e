#pragma once

#include <span>
#include <string>

#include "levels/level_config.h"

namespace twindle {

// A diagnostic of the level content: how the level configurations match the area templates.
class ILevelsValidator {
 public:
  virtual ~ILevelsValidator() = default;
  // The report text, colour tags and all.
  [[nodiscard]] virtual std::string Validate(std::span<const LevelConfig> configs) = 0;
};

}  // namespace twindle
