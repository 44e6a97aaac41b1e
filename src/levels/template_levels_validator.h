#pragma once

#include <memory>
#include <span>
#include <string>

#include "di/injector.h"
#include "levels/level_config.h"
#include "levels/levels_validator.h"

namespace engine {
class Resources;
}

namespace twindle {

// The matching report of level configurations to area ids, with the areas in load order.
[[nodiscard]] std::string LevelsMatchingReport(std::span<const LevelConfig> configs,
                                               std::span<const std::string> areaIds);

// Matches the configurations against every area template under "Levels/Generated".
class TemplateLevelsValidator final : public ILevelsValidator {
 public:
  void Inject(corvane::Injector& injector);
  [[nodiscard]] std::string Validate(std::span<const LevelConfig> configs) override;

 private:
  std::shared_ptr<engine::Resources> resources;
};

}  // namespace twindle
