/*
 * Turns the text of the level list into checked level records, and turns such records into the
 * JSON of area templates and level configurations. Parsing goes line by line and throws at the
 * first bad line, so a list that comes back has at least one level, and every level has an id, a
 * number of tries and at least one figure. The JSON builders rely on that and check nothing again.
 * Nothing here touches the disk or keeps state between calls.
 */
#include "level_list.h"

#include <charconv>
#include <cstddef>
#include <sstream>

#include <fmt/core.h>

#include "engine/physics/layer_mask.h"

namespace twindle {

namespace {

using Json = nlohmann::ordered_json;

// Takes the whole text or fails: from_chars must stop exactly at the end, so "5x", an empty text,
// a leading plus sign and a number too big for 32 bits are all refused.
bool ParseInt(std::string_view text, std::int32_t& value) {
  const char* end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && last == end;
}

AuthoredFigure ParseFigure(std::string_view word, std::size_t lineNumber) {
  AuthoredFigure figure;
  // "Fish@10" splits at 4 into "Fish" and 10. Without an @, find gives npos, substr takes the
  // whole word and the angle stays 0.
  const std::size_t at = word.find('@');
  figure.name = std::string(word.substr(0, at));
  if (figure.name.empty())
    throw LevelListError(fmt::format("levels line {}: a figure without a name", lineNumber));
  if (at != std::string_view::npos && !ParseInt(word.substr(at + 1), figure.angle))
    throw LevelListError(fmt::format("levels line {}: bad angle in \"{}\"", lineNumber, word));
  return figure;
}

}  // namespace

std::vector<AuthoredLevel> ParseLevelList(std::string_view text) {
  std::vector<AuthoredLevel> levels;
  std::istringstream lines{std::string(text)};
  std::string line;
  std::size_t lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    // Splitting on white space also drops the carriage return of a Windows line ending.
    std::istringstream words(line);
    std::string levelId;
    if (!(words >> levelId) || levelId.front() == '#') continue;
    AuthoredLevel level;
    level.levelId = levelId;
    level.isTutorial = levelId.starts_with("tutorial_");
    // The number counts accepted levels, not lines, so comments and blank lines leave no gaps, but
    // inserting a level renumbers the areas after it.
    level.areaId = fmt::format("Area_{}", levels.size() + 1);
    std::string tries;
    if (!(words >> tries) || !ParseInt(tries, level.tries) || level.tries < 0)
      throw LevelListError(fmt::format("levels line {}: no number of tries", lineNumber));
    std::string word;
    while (words >> word)
      level.figures.push_back(ParseFigure(word, lineNumber));
    if (level.figures.empty())
      throw LevelListError(
          fmt::format("levels line {}: level {} has no figures", lineNumber, level.levelId));
    // Looking at the previous level is enough, since each earlier one passed the same test.
    if (level.isTutorial && !levels.empty() && !levels.back().isTutorial)
      throw LevelListError(fmt::format("levels line {}: tutorial level {} after the main levels",
                                       lineNumber, level.levelId));
    levels.push_back(std::move(level));
  }
  if (levels.empty()) throw LevelListError("levels: no levels");
  return levels;
}

std::string FigureResourcePath(std::string_view figureName) {
  return fmt::format("Levels/Figures/GatheredFigure_{}", figureName);
}

nlohmann::ordered_json MakeAreaTemplate(const AuthoredLevel& level) {
  // The ground object takes the layer's index, while the components below take masks made from
  // layers.
  const int plane = engine::LayerMask::NameToLayer("Plane");
  const auto planeMask = engine::LayerMask::OfLayer(plane).Bits();
  const auto figureMask = engine::LayerMask::GetMask({"Figure"}).Bits();
  Json figures = Json::array();
  for (const AuthoredFigure& figure : level.figures)
    figures.push_back(
        {{"GatheredFigure", FigureResourcePath(figure.name)}, {"Angle", figure.angle}});
  return {
      {"name", level.areaId},
      {"components",
       Json::array({
           {{"type", "TemplateArea"}, {"areaId", level.areaId}},
           {{"type", "TwindleLevel"}, {"layerMask", planeMask}, {"gatheredFigures", figures}},
           {{"type", "FiguresController"}, {"figureLayer", figureMask}, {"planeLayer", planeMask}},
       })},
      {"children",
       Json::array(
           {{{"name", "Ground"},
             {"layer", plane},
             {"position", Json::array({0, -0.5, 8})},
             {"scale", Json::array({40, 1, 60})},
             {"components", Json::array({{{"type", "BoxCollider"}},
                                         {{"type", "MeshRenderer"},
                                          {"color", Json::array({0.93, 0.88, 0.76, 1})}}})}}})},
  };
}

nlohmann::ordered_json MakeLevelConfigs(const std::vector<AuthoredLevel>& levels) {
  Json configs = Json::array();
  for (const AuthoredLevel& level : levels) {
    // Integer division adds one character for every second figure: 1 figure gives 1, 2 and 3 give
    // 2, 4 gives 3.
    const auto pairs = static_cast<std::int32_t>(level.figures.size());
    configs.push_back({{"LevelId", level.levelId},
                       {"AreaId", level.areaId},
                       {"CharactersAmount", 1 + pairs / 2},
                       {"IsTutorial", level.isTutorial},
                       {"TriesAmount", level.tries}});
  }
  return configs;
}

}  // namespace twindle
