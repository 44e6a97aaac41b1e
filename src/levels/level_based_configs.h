#pragma once

#include <memory>
#include <string>
#include <vector>

#include "configs/config_post_processor.h"
#include "configs/config_property.h"
#include "levels/level_config.h"
#include "levels/level_settings.h"
#include "levels/levels_validator.h"
#include "levels/straight_levels_order.h"

namespace twindle {

// The level module's configuration, filled by the configs module at start.
class LevelBasedConfigs final : public corvane::IPostProcessable {
 public:
  corvane::ConfigJsonProperty<StraightLevelsOrder> LevelsOrder{"LevelsOrder",
                                                               {.Key = "levels_order"}};
  corvane::ConfigJsonProperty<twindle::LevelSettings> LevelSettings{"LevelSettings",
                                                                    {.Key = "levels_settings"}};
  // Every entry whose key begins with "level_", read as one list.
  corvane::ConfigJsonProperty<std::vector<LevelConfig>> LevelConfigs{
      "LevelConfigs", {.Key = "level_", .IsMultiConfig = true}};
  corvane::ConfigJsonProperty<std::vector<std::string>> Names{"Names", {.Key = "names"}};
  // Set when the level module binds its services; the configs module makes this object first.
  std::shared_ptr<ILevelsValidator> LevelsValidator;

  std::vector<corvane::IConfigProperty*> ConfigProperties() {
    return {&LevelsOrder, &LevelSettings, &LevelConfigs, &Names};
  }
  // Logs, as errors, what in the level order cannot be played as configured.
  void PostProcess() override;
};

}  // namespace twindle
