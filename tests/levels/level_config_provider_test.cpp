/*
 * Looks up level configurations by id and checks which entry wins, that repeated lookups share one
 * object, and how an unknown id fails.
 */
#include "levels/level_config_provider.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "levels/level_stage.h"

namespace {

class LevelConfigProviderTest : public levels_test::LevelStage {
 protected:
  LevelConfigProviderTest() {
    // The id "a" occurs twice with different areas, so a lookup that took the last match would
    // give Area_3 and be noticed.
    Configure(R"({"MainLevelsOrder": ["a"]})", R"([
      {"LevelId": "a", "AreaId": "Area_1", "CharactersAmount": 2, "TriesAmount": 3},
      {"LevelId": "b", "AreaId": "Area_2"},
      {"LevelId": "a", "AreaId": "Area_3"}])");
  }
};

TEST_F(LevelConfigProviderTest, GivesTheFirstConfigOfTheIdAndTheSameObjectEachTime) {
  const auto provider = Get<twindle::ILevelConfigProvider>();
  const auto config = provider->GetConfigFor("a");
  EXPECT_EQ(config->AreaId, "Area_1");
  EXPECT_EQ(config->CharactersAmount, 2);
  EXPECT_EQ(config->TriesAmount, 3);
  // Compares the pointers, so an equal copy would not pass.
  EXPECT_EQ(provider->GetConfigFor("a"), config);
  EXPECT_EQ(provider->GetConfigFor("b")->AreaId, "Area_2");
}

TEST_F(LevelConfigProviderTest, AnUnknownIdIsAnInvalidArgumentNamingIt) {
  const auto provider = Get<twindle::ILevelConfigProvider>();
  // Ids match exactly: "A" differs from "a" in case and "a " by a trailing blank, so neither finds
  // it.
  for (const std::string id : {"c", "A", "a "}) {
    try {
      (void)provider->GetConfigFor(id);
      // Reached only when the lookup throws nothing.
      ADD_FAILURE() << id;
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()), "Cannot find config for " + id);
    }
  }
}

}  // namespace
