/*
 * Runs the command line of the levels tool, which either generates content from the authoring
 * files or validates what is already there. Generating reads the grids and the level list first,
 * checks that every figure a level names exists, and then writes figures, areas, configurations
 * and emojis in that order. Each kind of output records the file names it made, and a sweep
 * afterwards removes older files with the same prefix. Errors travel as exceptions up to the
 * command line entry, which turns them into a message and an exit code.
 */
#include "levels_tool.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/log/rich_text.h"
#include "figure_grid.h"
#include "figure_template.h"
#include "level_list.h"
#include "levels_validator.h"

namespace twindle {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Levels per "level_main_<n>" entry.
constexpr std::size_t kLevelsPerEntry = 10;

// Binary mode keeps the bytes as they are, which the comparison in WriteIfChanged needs:
// translated line endings would hide or invent differences.
std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error(fmt::format("cannot read {}", path.string()));
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Leaves a file with the same content alone, so its modification time stays and a repeated run
// touches nothing. Missing parent folders are made on the way.
void WriteIfChanged(const fs::path& path, const std::string& text) {
  if (fs::exists(path) && ReadText(path) == text) return;
  fs::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  if (!file) throw std::runtime_error(fmt::format("cannot write {}", path.string()));
}

// Ordered JSON keeps keys in the order they were inserted, so equal data gives equal text and
// WriteIfChanged can compare plain strings.
std::string Text(const Json& json) {
  return json.dump(2) + "\n";
}

// Removes the files of `folder` whose names start with `prefix` and end in ".json" and that
// this run did not write.
void RemoveStale(const fs::path& folder, std::string_view prefix,
                 const std::set<std::string>& written) {
  // The folder may not exist yet when this run had nothing to write into it.
  if (!fs::exists(folder)) return;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // The prefix limits the sweep to one family of files: in the configurations folder,
    // "level_main_" spares level_tutorial.json and levels_order.json.
    if (name.starts_with(prefix) && name.ends_with(".json") && !written.contains(name))
      fs::remove(entry.path());
  }
}

// Keys each grid by the id found inside it, not by its file name, so two files can clash and the
// second one is refused.
std::map<std::string, GatheredFigureGenerationData> ReadFigures(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  }
  // Directory order is unspecified. Sorting makes the file that gets reported first the same on
  // every machine.
  std::sort(files.begin(), files.end());
  std::map<std::string, GatheredFigureGenerationData> figures;
  for (const fs::path& file : files) {
    GatheredFigureGenerationData data = ParseFigureGrid(ReadText(file));
    // The id is copied before data is moved from, because it serves as the key and again in the
    // error text.
    const std::string id = data.id;
    if (!figures.emplace(id, std::move(data)).second)
      throw FigureGridError(fmt::format("{}: a second grid has the same name", id));
  }
  return figures;
}

void WriteEmojis(const fs::path& authoring, const fs::path& resources) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(authoring)) {
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::set<std::string> written;
  for (const fs::path& file : files) {
    const GatheredFigureGenerationData data = ParseEmojiGrid(ReadText(file));
    WriteIfChanged(resources / (data.id + ".json"), Text(MakeEmojiTemplate(data)));
    written.insert(data.id + ".json");
  }
  RemoveStale(resources, "Emoji_", written);
}

// Splits the levels into tutorial and main ones, keeping the list's order within each. The
// tutorial entry is written even when it is an empty array, while the main levels are spread over
// numbered entries.
void WriteConfigs(const fs::path& configs, const std::vector<AuthoredLevel>& levels) {
  std::vector<AuthoredLevel> tutorial;
  std::vector<AuthoredLevel> main;
  for (const AuthoredLevel& level : levels)
    (level.isTutorial ? tutorial : main).push_back(level);
  std::set<std::string> written;
  WriteIfChanged(configs / "level_tutorial.json", Text(MakeLevelConfigs(tutorial)));
  // 23 main levels give entry 1 with indexes 0 to 9, entry 2 with 10 to 19 and entry 3 with 20 to
  // 22. With no main levels the loop writes nothing and the sweep below removes the old entries.
  for (std::size_t start = 0; start < main.size(); start += kLevelsPerEntry) {
    const std::size_t end = std::min(start + kLevelsPerEntry, main.size());
    const std::string name = fmt::format("level_main_{}.json", start / kLevelsPerEntry + 1);
    WriteIfChanged(configs / name,
                   Text(MakeLevelConfigs({main.begin() + static_cast<std::ptrdiff_t>(start),
                                          main.begin() + static_cast<std::ptrdiff_t>(end)})));
    written.insert(name);
  }
  RemoveStale(configs, "level_main_", written);

  const fs::path orderPath = configs / "levels_order.json";
  // Starts from the existing file, so keys other than the two lists set below survive. Text that
  // is not valid JSON throws here instead of being overwritten.
  Json order = fs::exists(orderPath) ? Json::parse(ReadText(orderPath)) : Json::object();
  Json tutorialIds = Json::array();
  Json mainIds = Json::array();
  for (const AuthoredLevel& level : tutorial)
    tutorialIds.push_back(level.levelId);
  for (const AuthoredLevel& level : main)
    mainIds.push_back(level.levelId);
  order["TutorialLevelsOrder"] = tutorialIds;
  order["MainLevelsOrder"] = mainIds;
  WriteIfChanged(orderPath, Text(order));
}

}  // namespace

void GenerateLevels(const fs::path& assetsDir, std::ostream& out) {
  const auto figures = ReadFigures(assetsDir / "Authoring" / "figures");
  const auto levels = ParseLevelList(ReadText(assetsDir / "Authoring" / "levels.txt"));
  // Runs before the first write, so a misspelt figure name leaves the resources as they were. List
  // names lack the "GatheredFigure_" that the grid ids carry, hence the added prefix.
  for (const AuthoredLevel& level : levels) {
    for (const AuthoredFigure& figure : level.figures) {
      if (!figures.contains("GatheredFigure_" + figure.name))
        throw LevelListError(fmt::format("levels: level {} names the unknown figure {}",
                                         level.levelId, figure.name));
    }
  }
  const fs::path resources = assetsDir / "Resources";
  std::set<std::string> written;
  // Every grid gets a template, whether or not a level uses it.
  for (const auto& [id, data] : figures) {
    WriteIfChanged(resources / "Levels" / "Figures" / (id + ".json"),
                   Text(MakeFigureTemplate(data)));
    written.insert(id + ".json");
  }
  RemoveStale(resources / "Levels" / "Figures", "GatheredFigure_", written);
  written.clear();
  for (const AuthoredLevel& level : levels) {
    WriteIfChanged(resources / "Levels" / "Generated" / (level.areaId + ".json"),
                   Text(MakeAreaTemplate(level)));
    written.insert(level.areaId + ".json");
  }
  // When the list shrinks from 12 levels to 10, this removes Area_11.json and Area_12.json.
  RemoveStale(resources / "Levels" / "Generated", "Area_", written);
  WriteConfigs(resources / "Configs", levels);
  WriteEmojis(assetsDir / "Authoring" / "emojis", resources / "Feedback");
  out << fmt::format("generate: {} figures, {} areas, {} levels\n", figures.size(), levels.size(),
                     levels.size());
}

// The report loses its colour tags for plain text output. Problems go to err and the closing
// counts to out, so the two can be redirected apart.
int Validate(const fs::path& assetsDir, std::ostream& out, std::ostream& err) {
  const LevelsValidation validation = ValidateLevels(assetsDir);
  out << engine::StripRichText(validation.report);
  for (const std::string& problem : validation.problems)
    err << problem << "\n";
  out << fmt::format("validate: {} figures, {} areas, {} levels, {} problems\n", validation.figures,
                     validation.areas, validation.levels, validation.problems.size());
  return validation.problems.empty() ? 0 : kLevelsToolProblems;
}

int RunLevelsTool(std::span<char*> arguments, std::ostream& out, std::ostream& err) {
  CLI::App app{"Generates and checks Twindle's figures, areas and level configurations."};
  app.require_subcommand(1);
  std::string assetsDir = TWINDLE_ASSETS_DIR;
  app.add_option("--assets-dir", assetsDir, "the assets folder")->capture_default_str();
  CLI::App* generate = app.add_subcommand(
      "generate", "write the figure and area templates and the level configurations");
  // Lets --assets-dir stand after the subcommand as well as before it: an option the subcommand
  // doesn't know goes up to the app.
  generate->fallthrough();
  CLI::App* validate = app.add_subcommand(
      "validate", "check the level configurations against the areas and the figures");
  validate->fallthrough();
  try {
    app.parse(static_cast<int>(arguments.size()), arguments.data());
  } catch (const CLI::ParseError& error) {
    // A request for help also arrives as a ParseError, with exit code 0. The library's other codes
    // are folded into the single usage code.
    std::ostringstream usageOut;
    std::ostringstream usageErr;
    const int code = app.exit(error, usageOut, usageErr);
    out << usageOut.str();
    err << usageErr.str();
    return code == 0 ? 0 : kLevelsToolUsage;
  }
  try {
    if (generate->parsed()) GenerateLevels(assetsDir, out);
    if (validate->parsed()) return Validate(assetsDir, out, err);
  } catch (const std::exception& error) {
    err << error.what() << "\n";
    return kLevelsToolProblems;
  }
  return 0;
}

}  // namespace twindle
