// twindle-levels validate over the shipped content and over broken copies of it.

#include "levels_validator.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "levels_tool.h"
#include "support/game_assets.h"
#include "support/temp_data_folder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// An unopened file reads as empty input, on which parse throws, so a case with a mistyped path
// fails instead of testing an unbroken copy.
Json ReadJson(const fs::path& path) {
  std::ifstream file(path);
  return Json::parse(file);
}

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// the validator reads it.
void WriteJson(const fs::path& path, const Json& json) {
  std::ofstream(path) << json.dump(2) << "\n";
}

TEST(LevelsValidatorTest, TheShippedContentPassesWithItsSummary) {
  // The counts are lower bounds: new content may raise them freely, while a folder that loads as
  // nearly empty still fails.
  const twindle::LevelsValidation validation = twindle::ValidateLevels(support::GameAssetsFolder());
  EXPECT_THAT(validation.problems, testing::IsEmpty());
  EXPECT_GE(validation.figures, 24u);
  EXPECT_GE(validation.areas, 30u);
  EXPECT_GE(validation.levels, 30u);
  EXPECT_THAT(validation.report,
              testing::StartsWith("<color=yellow>Level configs to areas prefabs matching "
                                  "verification:</color>\nAmount of area prefabs loaded: "));

  // The tool takes pointers to writable characters, so each argument is a named string that must
  // outlive the call.
  std::string program = "twindle-levels";
  std::string command = "validate";
  std::string flag = "--assets-dir";
  std::string folder = support::GameAssetsFolder().string();
  std::vector<char*> arguments{program.data(), command.data(), flag.data(), folder.data()};
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(twindle::RunLevelsTool(arguments, out, err), 0);
  EXPECT_EQ(err.str(), "");
  // The expected line is built from the direct call's counts, so the library and the tool must
  // agree on the same content.
  EXPECT_THAT(out.str(), testing::HasSubstr(
                             fmt::format("validate: {} figures, {} areas, {} levels, 0 problems\n",
                                         validation.figures, validation.areas, validation.levels)));
}

// breakIt receives the copied Resources folder and damages it in place. problem is the text that
// must then end a line of the error output.
struct BrokenCopy {
  std::string_view name;
  std::function<void(const fs::path& resources)> breakIt;
  std::string_view problem;
};

std::vector<BrokenCopy> BrokenCopies() {
  using Case = BrokenCopy;
  // The closure runs long after this call returns, so it owns its file name as a string and holds
  // its own copy of change.
  const auto edit = [](std::string_view file, std::function<void(Json&)> change) {
    return [file = std::string(file), change](const fs::path& resources) {
      Json json = ReadJson(resources / file);
      change(json);
      WriteJson(resources / file, json);
    };
  };
  // The second component of an area holds the level and the first holds the area id. The reference
  // return type matters: a returned copy would take the edit and leave the document as it was.
  const auto level = [](Json& area) -> Json& { return area["components"][1]; };
  const Case cases[] = {
      {"config with no area",
       edit("Configs/level_tutorial.json", [](Json& json) { json[0]["AreaId"] = "Area_999"; }),
       "level tutorial_1: no area has the id Area_999"},
      {"two areas with one id",
       [](const fs::path& resources) {
         // Only the file name changes. The copy still carries Area_2 inside, which makes the id
         // ambiguous for the level that asks for it.
         fs::copy(resources / "Levels/Generated/Area_2.json",
                  resources / "Levels/Generated/Area_2b.json");
       },
       "level main_1: more than one area has the id Area_2"},
      {"area named apart from its id",
       edit("Levels/Generated/Area_3.json", [](Json& json) { json["name"] = "Area_three"; }),
       "Levels/Generated/Area_3: the area id Area_3, object name Area_three and resource name "
       "differ"},
      {"area id of the wrong form",
       edit("Levels/Generated/Area_3.json",
            [](Json& json) { json["components"][0]["areaId"] = "Area_3!"; }),
       "Levels/Generated/Area_3: the area id Area_3! is not \"Area_\" and letters, digits, _ or "
       "-"},
      {"figure with one half",
       edit("Levels/Figures/GatheredFigure_Cat.json",
            [](Json& json) { json["components"][0]["figures"] = Json::array({"Left"}); }),
       "Levels/Figures/GatheredFigure_Cat: the figure has 1 halves where it needs two"},
      {"figure with no halves",
       edit("Levels/Figures/GatheredFigure_Cat.json",
            [](Json& json) { json["components"][0]["figures"] = Json::array(); }),
       "Levels/Figures/GatheredFigure_Cat: the figure has 0 halves where it needs two"},
      {"half without cubes",
       edit("Levels/Figures/GatheredFigure_Cat.json",
            [](Json& json) { json["children"][1]["components"][0]["cubes"] = Json::array(); }),
       "Levels/Figures/GatheredFigure_Cat: half 1 has no cubes"},
      {"level with no figures",
       edit("Levels/Generated/Area_3.json",
            [level](Json& json) { level(json)["gatheredFigures"] = Json::array(); }),
       "Levels/Generated/Area_3: the level has no figures"},
      {"one figure twice in a level",
       edit("Levels/Generated/Area_3.json",
            [level](Json& json) {
              Json& figures = level(json)["gatheredFigures"];
              // The left half is thereby compared with itself, so the expected message names the
              // same figure on both sides.
              figures[1] = figures[0];
            }),
       "Levels/Generated/Area_3: the left halves of Levels/Figures/GatheredFigure_Star and "
       "Levels/Figures/GatheredFigure_Star have the same cut"},
      {"spawn points short of their column",
       edit("Levels/Generated/Area_3.json",
            [level](Json& json) {
              level(json)["type"] = "TwindleCustomLevel";
              // One left point against two right ones: only the left column is short, and the
              // message reports 1 point for 2 halves.
              level(json)["leftColumnSpawnPoints"] = Json::array({Json::array({0, 0, 0})});
              level(json)["rightColumnSpawnPoints"] =
                  Json::array({Json::array({0, 0, 0}), Json::array({1, 0, 0})});
            }),
       "Levels/Generated/Area_3: 1 left spawn points for 2 left halves"},
      {"pairs falling by more than one",
       edit("Levels/Generated/Area_28.json",
            [level](Json& json) {
              Json& figures = level(json)["gatheredFigures"];
              // The new array is built from the first pair before the assignment replaces the old
              // list. Level 28 drops to 1 pair where the order had reached 6, a fall of five.
              figures = Json::array({figures[0]});
            }),
       "levels_order: levels 26 to 30 fall to 1 pairs after 6"},
      {"order naming an unknown level",
       edit("Configs/levels_order.json",
            [](Json& json) { json["MainLevelsOrder"].push_back("main_99"); }),
       "levels_order: no level config has the id main_99"},
  };
  // The two pointers select the range constructor, which copies the cases out of the local array.
  return {std::begin(cases), std::end(cases)};
}

// The parameter is an index into BrokenCopies(), and the list is built anew in each test.
class LevelsValidatorCaseTest : public testing::TestWithParam<std::size_t> {};

// One case a test, so that they run side by side.
TEST_P(LevelsValidatorCaseTest, NamesTheProblemOfABrokenCopy) {
  const BrokenCopy test = BrokenCopies().at(GetParam());
  {
    SCOPED_TRACE(test.name);
    // Each test damages its own copy, so tests running side by side cannot see each other's edits.
    const support::TempDataFolder folder;
    const fs::path resources = folder.At("Resources");
    for (const char* part : {"Levels", "Configs"}) {
      // fs::copy creates the last folder of its target but not missing parents, so the whole path
      // is made first.
      fs::create_directories(resources / part);
      fs::copy(support::GameAssetsFolder() / "Resources" / part, resources / part,
               fs::copy_options::recursive);
    }
    // The damage comes after the copying, since the edits read and rewrite files that must already
    // be there.
    test.breakIt(resources);
    std::string program = "twindle-levels";
    std::string command = "validate";
    std::string flag = "--assets-dir";
    // The tool is given the parent of Resources, the same level that GameAssetsFolder() stands
    // for.
    std::string path = folder.Path().string();
    std::vector<char*> arguments{program.data(), command.data(), flag.data(), path.data()};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(twindle::RunLevelsTool(arguments, out, err), twindle::kLevelsToolProblems);
    // The added newline makes the message end its line, so a longer message that merely begins the
    // same way fails. Other problems caused by the same damage may appear around it.
    EXPECT_THAT(err.str(), testing::HasSubstr(std::string(test.problem) + "\n"));
  }
}

// The range excludes its end, so indices run from 0 to size minus one, and a case added to the
// list gets its test without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, LevelsValidatorCaseTest,
                         testing::Range<std::size_t>(0, BrokenCopies().size()));

}  // namespace
