#pragma once

// The authoring list of levels, one line per level, in playing order:
//
//   # level id, tries, then the figures (a name, or name@angle in degrees)
//   tutorial_1 0 Cat
//   main_1 5 Apple Fish@10
//
// Level n (from 1) plays the area "Area_<n>". Ids that begin with "tutorial_" are the tutorial
// levels and must come first.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace twindle {

class LevelListError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AuthoredFigure {
  std::string name;  // without "GatheredFigure_"
  std::int32_t angle = 0;
};

struct AuthoredLevel {
  std::string levelId;
  std::string areaId;
  std::int32_t tries = 0;
  bool isTutorial = false;
  std::vector<AuthoredFigure> figures;
};

// Throws LevelListError naming the line (from 1).
[[nodiscard]] std::vector<AuthoredLevel> ParseLevelList(std::string_view text);

// Where the whole-figure templates live: "Levels/Figures/GatheredFigure_<name>".
[[nodiscard]] std::string FigureResourcePath(std::string_view figureName);

// The area template of a level: its TemplateArea, TwindleLevel and FiguresController, and the
// ground on the "Plane" layer that the placement and merge rays land on.
[[nodiscard]] nlohmann::ordered_json MakeAreaTemplate(const AuthoredLevel& level);

// The "level_" configuration entry for some levels: an array of level configurations.
[[nodiscard]] nlohmann::ordered_json MakeLevelConfigs(const std::vector<AuthoredLevel>& levels);

}  // namespace twindle
