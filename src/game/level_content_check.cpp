/*
 * Walks a level's content from the outside in and throws LevelContentError at the first broken
 * rule, so one run reports one problem. CheckLevelView starts with CheckLevelFigures, which passes
 * each entry's root component to CheckGatheredFigure; only then are a custom level's spawn points
 * counted. Each test guards the dereferences after it, so their order matters.
 */
#include "game/level_content_check.h"

#include <cstddef>

#include <fmt/core.h>

#include "engine/scene/template.h"
#include "game/gathered_figure.h"
#include "game/twindle_level.h"

namespace twindle {

namespace {

void CheckSpawnPoints(std::size_t points, std::size_t halves, std::string_view side,
                      std::string_view templatePath) {
  // Too many points fail just as too few do: 4 left points for 3 figures throw "4 left spawn
  // points for 3 left halves", after the template's path.
  if (points == halves) return;
  throw LevelContentError(fmt::format("{}: {} {} spawn points for {} {} halves", templatePath,
                                      points, side, halves, side));
}

}  // namespace

void CheckGatheredFigure(const GatheredFigure& figure, std::string_view templatePath) {
  if (figure.figures.size() != 2)
    throw LevelContentError(fmt::format("{}: the figure has {} halves where it needs two",
                                        templatePath, figure.figures.size()));
  for (std::size_t index = 0; index < figure.figures.size(); ++index) {
    const Figure* half = figure.figures[index].Get();
    // Has to come before the tests below, which read through the pointer.
    if (half == nullptr)
      throw LevelContentError(fmt::format("{}: half {} is missing", templatePath, index));
    if (half->cubesRoot.Get() == nullptr)
      throw LevelContentError(fmt::format("{}: half {} has no cubes root", templatePath, index));
    if (half->cubes.empty())
      throw LevelContentError(fmt::format("{}: half {} has no cubes", templatePath, index));
  }
}

void CheckLevelFigures(const TwindleLevel& level, std::string_view templatePath) {
  if (level.gatheredFigures.empty())
    throw LevelContentError(fmt::format("{}: the level has no figures", templatePath));
  for (std::size_t index = 0; index < level.gatheredFigures.size(); ++index) {
    const FigureInLevel& entry = level.gatheredFigures[index];
    // Tested first because the next step dereferences the template's value.
    if (!entry.GatheredFigure.IsSet())
      throw LevelContentError(fmt::format("{}: figure {} has no template", templatePath, index));
    const auto* figure = entry.GatheredFigure.value->RootComponent<GatheredFigure>();
    if (figure == nullptr)
      throw LevelContentError(fmt::format("{}: figure {} ({}) is not a whole figure", templatePath,
                                          index, entry.GatheredFigure.path));
    // From here on messages name the figure's own template, not the level's.
    CheckGatheredFigure(*figure, entry.GatheredFigure.path);
  }
}

void CheckLevelView(const TwindleLevel& level, std::string_view templatePath) {
  CheckLevelFigures(level, templatePath);
  const auto* custom = dynamic_cast<const TwindleCustomLevel*>(&level);
  // A plain level works out its positions from the camera and has no spawn points to compare.
  if (custom == nullptr) return;
  // Two halves a figure: one in each column.
  const std::size_t halves = level.gatheredFigures.size();
  // The number of figures can stand for the halves in a column because CheckLevelFigures has
  // already made sure of two halves a figure.
  CheckSpawnPoints(custom->leftColumnSpawnPoints.size(), halves, "left", templatePath);
  CheckSpawnPoints(custom->rightColumnSpawnPoints.size(), halves, "right", templatePath);
}

}  // namespace twindle
