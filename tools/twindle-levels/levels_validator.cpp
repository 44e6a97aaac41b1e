/*
 * Loads the generated configurations, figures and areas and collects everything wrong with them as
 * lines of text, going on after a problem where it can. One Validator holds the state of a single
 * run: the reading steps fill the configs, the play order and the areas, and the checks then
 * compare these with each other. The order of steps matters, because matching needs both configs
 * and areas, and the check of the play order uses the figure counts that the area check stores.
 */
#include "levels_validator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/physics/physics_components.h"
#include "engine/render/engine_components.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "engine/storage/disk_file_system.h"
#include "engine/tween/tween_components.h"
#include "flow/template_area.h"
#include "game/game_components.h"
#include "game/gathered_figure.h"
#include "game/level_content_check.h"
#include "game/twindle_level.h"
#include "levels/level_config.h"
#include "levels/template_levels_validator.h"

namespace twindle {

namespace {

namespace fs = std::filesystem;

// Levels per block whose pairs may fall by at most one from the block before.
constexpr std::size_t kBlockSize = 5;

struct Config {
  std::string levelId;
  std::string areaId;
};

// Shares ownership of the loaded template, so the component pointers that later checks take from
// it stay valid.
struct Area {
  std::string areaId;
  std::shared_ptr<const engine::Template> area;
};

// A file that can't be opened gives an empty text. That is not valid JSON, so the caller's parse
// throws and the failure is reported as a problem of that file.
std::string ReadValidatedText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Sorted, so problems come out in the same order on every run. A missing folder counts as an empty
// one, and an empty prefix takes all JSON files.
std::vector<fs::path> JsonFiles(const fs::path& folder, std::string_view prefix) {
  std::vector<fs::path> files;
  if (!fs::exists(folder)) return files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix) && name.ends_with(".json")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

void RegisterComponents() {
  engine::RegisterEngineComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterTweenComponents();
  RegisterGameComponents();
  engine::ComponentRegistry::Shared().Register<TemplateArea>("TemplateArea");
}

// Good for one Run: the lists only grow, and the result is moved out at the end.
class Validator {
 public:
  explicit Validator(const fs::path& assetsDir)
      : root(assetsDir / "Resources"), resources(files, root) {}

  LevelsValidation Run() {
    RegisterComponents();
    ReadConfigs();
    ReadAreas();
    Match();
    CheckFigures();
    CheckAreas();
    CheckOrder();
    result.levels = configs.size();
    result.areas = areas.size();
    return std::move(result);
  }

 private:
  void Problem(std::string text) { result.problems.push_back(std::move(text)); }

  void ReadConfigs() {
    // "level_" does not match levels_order.json, whose sixth character is an s, so that file is
    // left to the block below.
    for (const fs::path& file : JsonFiles(root / "Configs", "level_")) {
      try {
        // Entries are added one at a time, so those before a faulty one stay in configs and still
        // take part in the later checks.
        for (const auto& entry : nlohmann::json::parse(ReadValidatedText(file)))
          configs.push_back(
              {entry.at("LevelId").get<std::string>(), entry.at("AreaId").get<std::string>()});
      } catch (const nlohmann::json::exception& error) {
        Problem(fmt::format("Configs/{}: {}", file.stem().string(), error.what()));
      }
    }
    try {
      const auto order =
          nlohmann::json::parse(ReadValidatedText(root / "Configs" / "levels_order.json"));
      // Tutorial levels go first, which makes playOrder the sequence that CheckOrder cuts into
      // blocks.
      for (const char* list : {"TutorialLevelsOrder", "MainLevelsOrder"}) {
        for (const auto& id : order.at(list))
          playOrder.push_back(id.get<std::string>());
      }
    } catch (const nlohmann::json::exception& error) {
      Problem(fmt::format("Configs/levels_order: {}", error.what()));
    }
  }

  void ReadAreas() {
    for (const fs::path& file : JsonFiles(root / "Levels" / "Generated", "")) {
      const std::string path = "Levels/Generated/" + file.stem().string();
      try {
        const auto area = resources.Load<engine::Template>(path);
        const auto* marker = area ? area->RootComponent<TemplateArea>() : nullptr;
        if (marker == nullptr) {
          Problem(fmt::format("{}: no TemplateArea at the root", path));
          continue;
        }
        // Added before the names are compared, so an area with a mismatched name is still matched
        // and checked under the id its marker gives.
        areas.push_back({marker->areaId, area});
        // Three names must agree: for Area_3.json, the marker's id and the root object's name must
        // both be Area_3.
        if (marker->areaId != file.stem().string() || area->Root().Name() != marker->areaId)
          Problem(fmt::format("{}: the area id {}, object name {} and resource name differ", path,
                              marker->areaId, area->Root().Name()));
      } catch (const std::exception& error) {
        Problem(error.what());
      }
    }
  }

  // The game's matching report of configs to areas, and its errors as problems.
  void Match() {
    std::vector<LevelConfig> levelConfigs;
    for (const Config& config : configs) {
      LevelConfig levelConfig;
      levelConfig.LevelId = config.levelId;
      levelConfig.AreaId = config.areaId;
      levelConfigs.push_back(std::move(levelConfig));
    }
    std::vector<std::string> areaIds;
    for (const Area& area : areas)
      areaIds.push_back(area.areaId);
    result.report = LevelsMatchingReport(levelConfigs, areaIds);
    for (const Config& config : configs) {
      // Exactly one area must carry the id. The count runs over the ids inside the templates, not
      // over file names.
      const auto matches = std::count(areaIds.begin(), areaIds.end(), config.areaId);
      if (matches > 1)
        Problem(fmt::format("level {}: more than one area has the id {}", config.levelId,
                            config.areaId));
      if (matches == 0)
        Problem(fmt::format("level {}: no area has the id {}", config.levelId, config.areaId));
    }
  }

  void CheckFigures() {
    for (const fs::path& file : JsonFiles(root / "Levels" / "Figures", "")) {
      const std::string path = "Levels/Figures/" + file.stem().string();
      try {
        const auto figure = resources.Load<engine::Template>(path);
        const auto* gathered = figure ? figure->RootComponent<GatheredFigure>() : nullptr;
        if (gathered == nullptr) {
          Problem(fmt::format("{}: no GatheredFigure at the root", path));
          continue;
        }
        CheckGatheredFigure(*gathered, path);
        // Reached only when the check above returns normally, so figures that throw are left out
        // of the count.
        ++result.figures;
      } catch (const std::exception& error) {
        Problem(error.what());
      }
    }
  }

  // Where the left half's cubes end on each row, in cubes: two halves with the same outline
  // would fit one partner equally well.
  static std::vector<std::pair<long, long>> CutProfile(const Figure& half) {
    std::map<long, long> rightmost;
    // Cube positions are relative to the cubes root, which stands in the middle of its own half.
    // Adding the root's position brings back where the cut falls, which the cube positions alone
    // would lose.
    const glm::vec3 offset = half.cubesRoot.Get()->GetTransform().LocalPosition();
    for (const auto& cube : half.cubes) {
      if (cube.Get() == nullptr) continue;
      const engine::Transform& transform = cube.Get()->GetObject().GetTransform();
      // The lower bound keeps a cube scaled to zero from causing a division by zero below.
      const float size = std::max(transform.LocalScale().x, 1e-3f);
      const glm::vec3 position = offset + transform.LocalPosition();
      // Counts in half cubes, so centres that fall on halves still round to whole numbers. With
      // cubes of size 0.5, a centre at 0.75 gives 0.75 / 0.5 * 2 = 3, and its neighbour at 1.25
      // gives 5. Whole numbers also make profiles comparable without float noise.
      const long row = std::lround(position.y / size * 2.0f);
      const long column = std::lround(position.x / size * 2.0f);
      const auto [found, added] = rightmost.emplace(row, column);
      // Depth is ignored: cubes of one row at different z share an entry, and the one furthest
      // right wins.
      if (!added) found->second = std::max(found->second, column);
    }
    return {rightmost.begin(), rightmost.end()};
  }

  void CheckAreas() {
    static const std::regex kAreaId("Area_[A-Za-z0-9_-]+");
    for (const Area& area : areas) {
      const std::string& path = area.area->Path();
      if (!std::regex_match(area.areaId, kAreaId))
        Problem(fmt::format("{}: the area id {} is not \"Area_\" and letters, digits, _ or -", path,
                            area.areaId));
      const auto* level = area.area->RootComponent<TwindleLevel>();
      if (level == nullptr) {
        Problem(fmt::format("{}: no TwindleLevel at the root", path));
        continue;
      }
      // Must come before the loop below, which follows the template pointer, its GatheredFigure
      // and figures[0] without testing them.
      try {
        CheckLevelView(*level, path);
      } catch (const LevelContentError& error) {
        Problem(error.what());
        continue;
      }
      // Stored only for areas that got this far. CheckOrder finds no count for the others and
      // leaves them out.
      pairs[area.areaId] = level->gatheredFigures.size();
      // Made anew for each area, since halves only compete within one level. Listing the same
      // figure twice in a level is reported too, as its profile equals itself.
      std::map<std::vector<std::pair<long, long>>, std::string> profiles;
      for (const FigureInLevel& entry : level->gatheredFigures) {
        const auto& left = *entry.GatheredFigure.value->RootComponent<GatheredFigure>()->figures[0];
        const auto [found, added] = profiles.emplace(CutProfile(left), entry.GatheredFigure.path);
        if (!added)
          Problem(fmt::format("{}: the left halves of {} and {} have the same cut", path,
                              found->second, entry.GatheredFigure.path));
      }
    }
  }

  void CheckOrder() {
    std::map<std::string, std::string> areaOf;
    for (const Config& config : configs)
      areaOf.emplace(config.levelId, config.areaId);
    std::vector<std::size_t> played;
    for (const std::string& id : playOrder) {
      const auto config = areaOf.find(id);
      if (config == areaOf.end()) {
        Problem(fmt::format("levels_order: no level config has the id {}", id));
        continue;
      }
      const auto count = pairs.find(config->second);
      // An area without a count was already reported, so its level is skipped here without a
      // second problem.
      if (count != pairs.end()) played.push_back(count->second);
    }
    // Zero lets the first block pass whatever its counts are.
    std::size_t previousMost = 0;
    for (std::size_t start = 0; start < played.size(); start += kBlockSize) {
      const std::size_t end = std::min(start + kBlockSize, played.size());
      const std::size_t fewest = *std::min_element(played.begin() + static_cast<long>(start),
                                                   played.begin() + static_cast<long>(end));
      // With counts 3, 4, 5, 4, 3 the first block's most is 5, so the next block may go down to 4,
      // but a 3 is reported because 3 + 1 < 5. Adding on the left avoids subtracting from an
      // unsigned zero.
      if (fewest + 1 < previousMost)
        Problem(fmt::format("levels_order: levels {} to {} fall to {} pairs after {}", start + 1,
                            end, fewest, previousMost));
      previousMost = *std::max_element(played.begin() + static_cast<long>(start),
                                       played.begin() + static_cast<long>(end));
    }
  }

  // Members are initialised in the order they are declared, and resources is built from files and
  // root, so it must stay below both.
  fs::path root;
  engine::DiskFileSystem files;
  engine::Resources resources;
  std::vector<Config> configs;
  std::vector<std::string> playOrder;
  std::vector<Area> areas;
  std::map<std::string, std::size_t> pairs;
  LevelsValidation result;
};

}  // namespace

LevelsValidation ValidateLevels(const fs::path& assetsDir) {
  return Validator(assetsDir).Run();
}

}  // namespace twindle
