/*
 * Finds a level's configuration by id: the first request scans the loaded list and copies the
 * match, and later ones take that copy from the map, so callers share one object and changes to it
 * never reach the list.
 */
#include "levels/level_config_provider.h"

#include <stdexcept>

namespace twindle {

void LevelConfigProvider::Inject(corvane::Injector& injector) {
  configs = injector.Get<LevelBasedConfigs>();
}

std::shared_ptr<LevelConfig> LevelConfigProvider::GetConfigFor(std::string_view levelId) {
  if (const auto found = shared.find(levelId); found != shared.end()) return found->second;
  for (const LevelConfig& config : configs->LevelConfigs.Get()) {
    if (config.LevelId != levelId) continue;
    auto made = std::make_shared<LevelConfig>(config);
    shared.emplace(std::string(levelId), made);
    return made;
  }
  throw std::invalid_argument("Cannot find config for " + std::string(levelId));
}

}  // namespace twindle
