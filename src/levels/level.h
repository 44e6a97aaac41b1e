#pragma once

#include <memory>

#include "levels/level_config.h"

namespace engine {
class Template;
}

namespace twindle {

// What one level number plays: its configuration and the area template placed for it.
struct Level {
  int LevelNumber = 1;
  std::shared_ptr<LevelConfig> Config;
  std::shared_ptr<const engine::Template> Area;
};

}  // namespace twindle
