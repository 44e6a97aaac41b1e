/*
 * Compares the validator's report on planted area templates and a list of level configs with the
 * full expected text, so wording, order and line breaks all count. The report opens with a count
 * of both sides, then lists levels with several areas or none, then areas that no level uses.
 */
#include "levels/template_levels_validator.h"

#include <vector>

#include <gtest/gtest.h>

#include "levels/level_stage.h"

namespace {

twindle::LevelConfig Config(std::string levelId, std::string areaId) {
  twindle::LevelConfig config;
  config.LevelId = std::move(levelId);
  config.AreaId = std::move(areaId);
  return config;
}

class TemplateLevelsValidatorTest : public levels_test::LevelStage {};

TEST_F(TemplateLevelsValidatorTest, ReportsMissingDoubledAndUnusedAreas) {
  PlantArea("Area_1");
  // Two templates carry the id Area_2.
  PlantArea("Area_2");
  // The first argument names the file and the second the id inside it, so a search by file name
  // alone would miss this double.
  PlantArea("Area_2b", "Area_2");
  PlantArea("Area_3");
  // Has no area component, so it is left out of the count: five files are planted, four are
  // reported.
  folder.Plant("Resources/Levels/Generated/Area_4.json", R"({"name": "Area_4"})");
  // "again" shares Area_1 with "one" and draws no message. Area_2 is doubled but still counts as
  // used, so it gets an error and no warning.
  const std::vector<twindle::LevelConfig> configs{Config("one", "Area_1"), Config("two", "Area_2"),
                                                  Config("lost", "Area_9"),
                                                  Config("again", "Area_1")};
  EXPECT_EQ(
      Get<twindle::ILevelsValidator>()->Validate(configs),
      "<color=yellow>Level configs to areas prefabs matching verification:</color>\n"
      "Amount of area prefabs loaded: 4;\n"
      "Amount of levels loaded: 4\n"
      " <color=red>Error</color> Level config with id: <color=red>two</color> has multiple areas "
      "id matching!\n"
      " <color=red>Error</color> Level config with id: <color=red>lost</color> hasn't matching "
      "areas prefab with id <color=red>Area_9</color>!\n"
      " <color=yellow>Warning</color> Area prefab with id <color=yellow>Area_3</color> wasn't used "
      "in current levels list.\n");
}

TEST_F(TemplateLevelsValidatorTest, AMatchingSetIsTheHeaderAlone) {
  PlantArea("Area_1");
  EXPECT_EQ(Get<twindle::ILevelsValidator>()->Validate(std::vector{Config("one", "Area_1")}),
            "<color=yellow>Level configs to areas prefabs matching verification:</color>\n"
            "Amount of area prefabs loaded: 1;\n"
            "Amount of levels loaded: 1\n");
}

TEST_F(TemplateLevelsValidatorTest, TheConfigurationObjectCarriesTheValidator) {
  EXPECT_EQ(configs->LevelsValidator, Get<twindle::ILevelsValidator>());
}

}  // namespace
