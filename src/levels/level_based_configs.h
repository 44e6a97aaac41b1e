#pragma once

#include <vector>

#include "configs/config_property.h"
#include "levels/level_settings.h"

namespace twindle {

// The level module's configuration, filled by the configs module at start.
class LevelBasedConfigs {
 public:
  corvane::ConfigJsonProperty<twindle::LevelSettings> LevelSettings{"LevelSettings",
                                                                    {.Key = "levels_settings"}};
  std::vector<corvane::IConfigProperty*> ConfigProperties() { return {&LevelSettings}; }
};

}  // namespace twindle
