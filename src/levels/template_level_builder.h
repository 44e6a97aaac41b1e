#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "di/injector.h"
#include "engine/random/random.h"
#include "levels/level.h"
#include "levels/level_based_configs.h"
#include "levels/level_builder.h"
#include "levels/level_config_provider.h"

namespace engine {
class Resources;
}

namespace twindle {

// Whether an area id may reach a resource path: "Area_" and then letters, digits, "_" or "-".
// Ids come from configuration that can be remote.
[[nodiscard]] bool IsAreaId(std::string_view areaId);

// Builds levels from the configured order, their configurations and the area templates under
// "Levels/Generated/", each template loaded once for the run.
class TemplateLevelBuilder final : public ILevelBuilder {
 public:
  void Inject(corvane::Injector& injector);
  // Throws std::invalid_argument when the id has no configuration or its area is not found.
  [[nodiscard]] Level BuildLevel(int levelNumber) override;

 private:
  [[nodiscard]] std::shared_ptr<const engine::Template> AreaFor(const std::string& areaId);

  std::shared_ptr<LevelBasedConfigs> configs;
  std::shared_ptr<ILevelConfigProvider> levelConfigProvider;
  std::shared_ptr<engine::Resources> resources;
  std::optional<engine::RandomStream> random;
  std::map<std::string, std::shared_ptr<const engine::Template>> cache;
};

}  // namespace twindle
