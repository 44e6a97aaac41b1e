/*
 * Cross-checks the area ids found on loaded templates with the level configurations and returns
 * the findings as one rich-text report. Validate gathers the ids and hands them to
 * LevelsMatchingReport, which works on plain lists and needs no resources. Mismatches are written
 * into the text, not thrown.
 */
#include "levels/template_levels_validator.h"

#include <cstddef>
#include <vector>

#include <fmt/core.h>

#include "engine/assets/resources.h"
#include "engine/scene/template.h"
#include "flow/template_area.h"

namespace twindle {

std::string LevelsMatchingReport(std::span<const LevelConfig> configs,
                                 std::span<const std::string> areaIds) {
  std::string report =
      "<color=yellow>Level configs to areas prefabs matching verification:</color>\n";
  report += fmt::format("Amount of area prefabs loaded: {};\n", areaIds.size());
  report += fmt::format("Amount of levels loaded: {}\n", configs.size());
  // One flag per position rather than per id, so areas that share an id are each marked by the
  // configuration that names them.
  std::vector<bool> used(areaIds.size(), false);
  for (const LevelConfig& config : configs) {
    bool matched = false;
    for (std::size_t index = 0; index < areaIds.size(); ++index) {
      if (areaIds[index] != config.AreaId) continue;
      used[index] = true;
      // The scan goes on after a match to find duplicates: an id held by three areas gives two
      // error lines, one for each match after the first.
      if (matched) {
        report += " <color=red>Error</color> Level config with id: <color=red>" + config.LevelId +
                  "</color> has multiple areas id matching!\n";
      }
      matched = true;
    }
    if (!matched) {
      report += " <color=red>Error</color> Level config with id: <color=red>" + config.LevelId +
                "</color> hasn't matching areas prefab with id <color=red>" + config.AreaId +
                "</color>!\n";
    }
  }
  for (std::size_t index = 0; index < areaIds.size(); ++index) {
    if (!used[index]) {
      report += " <color=yellow>Warning</color> Area prefab with id <color=yellow>" +
                areaIds[index] + "</color> wasn't used in current levels list.\n";
    }
  }
  return report;
}

void TemplateLevelsValidator::Inject(corvane::Injector& injector) {
  resources = injector.Get<engine::Resources>();
}

std::string TemplateLevelsValidator::Validate(std::span<const LevelConfig> configs) {
  std::vector<std::string> areaIds;
  for (const auto& area : resources->LoadAll<engine::Template>("Levels/Generated")) {
    // Templates without the marker on their root are skipped, so they don't count in the reported
    // amount of area prefabs.
    if (const auto* marker = area->RootComponent<TemplateArea>()) areaIds.push_back(marker->areaId);
  }
  return LevelsMatchingReport(configs, areaIds);
}

}  // namespace twindle
