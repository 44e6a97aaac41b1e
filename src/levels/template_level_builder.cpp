/*
 * Builds a playable level from its number: the order gives the id, the id gives the shared
 * configuration, and its area id gives the template to place. A failure at any of these steps
 * throws, so a returned level has both a configuration and an area.
 */
#include "levels/template_level_builder.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/assets/resources.h"
#include "engine/scene/template.h"
#include "flow/template_area.h"

namespace twindle {

namespace {

constexpr std::string_view kAreaPrefix = "Area_";
constexpr std::string_view kAreasFolder = "Levels/Generated/";

// The cast is needed because std::isalnum is undefined for negative char values other than EOF.
bool IsAreaIdCharacter(char character) {
  return std::isalnum(static_cast<unsigned char>(character)) != 0 || character == '_' ||
         character == '-';
}

}  // namespace

// Accepts "Area_07-b" but neither "Area_" alone nor "Area_a/b": the id becomes part of a resource
// path, so dots and slashes are refused.
bool IsAreaId(std::string_view areaId) {
  if (!areaId.starts_with(kAreaPrefix) || areaId.size() == kAreaPrefix.size()) return false;
  const std::string_view suffix = areaId.substr(kAreaPrefix.size());
  return std::all_of(suffix.begin(), suffix.end(), IsAreaIdCharacter);
}

void TemplateLevelBuilder::Inject(corvane::Injector& injector) {
  configs = injector.Get<LevelBasedConfigs>();
  levelConfigProvider = injector.Get<ILevelConfigProvider>();
  resources = injector.Get<engine::Resources>();
  random = injector.Get<engine::RandomStreams>()->Stream("levels");
}

Level TemplateLevelBuilder::BuildLevel(int levelNumber) {
  const LevelOrder order = configs->LevelsOrder.Get().GetLevelOrder(levelNumber, *random);
  std::shared_ptr<LevelConfig> config = levelConfigProvider->GetConfigFor(order.LevelId);
  std::shared_ptr<const engine::Template> area = AreaFor(config->AreaId);
  // Written after the area is found, so a build that throws leaves the shared configuration's flag
  // as it was.
  config->IsTutorial = order.IsTutorial;
  return Level{.LevelNumber = levelNumber, .Config = std::move(config), .Area = std::move(area)};
}

std::shared_ptr<const engine::Template> TemplateLevelBuilder::AreaFor(const std::string& areaId) {
  if (const auto cached = cache.find(areaId); cached != cache.end()) return cached->second;
  std::shared_ptr<const engine::Template> area;
  if (IsAreaId(areaId))
    area = resources->Load<engine::Template>(std::string(kAreasFolder) + areaId);
  if (area == nullptr || area->RootComponent<TemplateArea>() == nullptr)
    throw std::invalid_argument("Area with id " + areaId + " wasn't found");
  // Only areas that were found are kept, so a failed id is tried again at the next request.
  cache.emplace(areaId, area);
  return area;
}

}  // namespace twindle
