#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "di/injector.h"
#include "levels/level_based_configs.h"
#include "levels/level_config.h"

namespace twindle {

class ILevelConfigProvider {
 public:
  virtual ~ILevelConfigProvider() = default;
  // The one shared configuration of the id; throws std::invalid_argument when none has it.
  [[nodiscard]] virtual std::shared_ptr<LevelConfig> GetConfigFor(std::string_view levelId) = 0;
};

class LevelConfigProvider final : public ILevelConfigProvider {
 public:
  void Inject(corvane::Injector& injector);
  [[nodiscard]] std::shared_ptr<LevelConfig> GetConfigFor(std::string_view levelId) override;

 private:
  std::shared_ptr<LevelBasedConfigs> configs;
  // Made at the first request of each id, so that every level of the id shares one object.
  std::map<std::string, std::shared_ptr<LevelConfig>, std::less<>> shared;
};

}  // namespace twindle
