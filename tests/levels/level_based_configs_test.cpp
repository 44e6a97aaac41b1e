/*
 * Feeds order and level JSON to the level configs and checks the result: the error logged when the
 * cycling start lies outside the main order, silence for a start inside it, and the fields filled
 * from a level entry.
 */
#include "levels/level_based_configs.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "levels/level_stage.h"

namespace {

class LevelBasedConfigsTest : public levels_test::LevelStage {};

TEST_F(LevelBasedConfigsTest, AnOrderThatCannotBePlayedAsConfiguredIsLoggedWithItsValues) {
  // Start numbers count from 1, so two main levels make 1 to 2 the valid range and 7 falls
  // outside. Comparing the whole list also proves that nothing else is logged as an error.
  Configure(R"({"CyclingEnabled": true, "CyclingStartNumber": 7, "MainLevelsOrder": ["a", "b"]})",
            "[]");
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            std::vector<std::string>{"Levels order: CyclingStartNumber 7 is outside 1…2; the "
                                     "levels after the main list play its last id"});
}

TEST_F(LevelBasedConfigsTest, AWellFormedOrderLogsNothing) {
  // With two main levels, 2 is the upper bound itself, so this fails if the range check leaves out
  // its last number.
  Configure(R"({"CyclingEnabled": true, "CyclingStartNumber": 2, "MainLevelsOrder": ["a", "b"]})",
            "[]");
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(LevelBasedConfigsTest, ReadsTheLevelConfigurationsByTheirMemberNames) {
  configs->LevelConfigs.AssignFromText(
      R"([{"LevelId": "x", "AreaId": "Area_3", "CharactersAmount": 4, "IsTutorial": true,
           "TriesAmount": 6}])");
  const twindle::LevelConfig& config = configs->LevelConfigs.Get().at(0);
  EXPECT_EQ(config.LevelId, "x");
  EXPECT_EQ(config.AreaId, "Area_3");
  EXPECT_EQ(config.CharactersAmount, 4);
  EXPECT_TRUE(config.IsTutorial);
  EXPECT_EQ(config.TriesAmount, 6);
}

}  // namespace
