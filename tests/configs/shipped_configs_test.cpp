// Every configuration entry the game ships: valid JSON of the shape its readers take, and a level
// list that the level order can play from its first level on.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "configs/config_fetcher.h"
#include "configs/config_parser.h"
#include "configs/resources_configs.h"
#include "engine/assets/resources.h"
#include "engine/storage/disk_file_system.h"
#include "support/game_assets.h"
#include "support/shipped_config_shapes.h"

namespace {

using support::ShippedLevel;
using support::ShippedOrder;

class ShippedConfigsTest : public testing::Test {
 protected:
  ShippedConfigsTest() {
    fetcher->StartFetching();
    fetcher->Wait();
  }

  [[nodiscard]] std::string Entry(const std::string& key) const {
    return fetcher->GetConfigOf(key);
  }

  engine::DiskFileSystem files;
  std::shared_ptr<engine::Resources> resources =
      std::make_shared<engine::Resources>(files, support::GameAssetsFolder() / "Resources");
  std::shared_ptr<corvane::ConfigFetcher> fetcher = std::make_shared<corvane::ConfigFetcher>(
      std::make_shared<corvane::ResourcesConfigWrapper>(resources));
  corvane::Parser parser;
};

TEST_F(ShippedConfigsTest, EveryEntryIsJsonAndEveryKeyTheGameReadsIsThere) {
  std::set<std::string> keys;
  for (const auto& [key, value] : fetcher->GetAllConfigPairs()) {
    EXPECT_TRUE(nlohmann::json::accept(value)) << key;
    keys.insert(key);
  }
  for (const char* key :
       {"levels_order", "levels_settings", "names", "wallet_defaults", "interstitial"}) {
    EXPECT_TRUE(keys.contains(key)) << key;
  }
}

TEST_F(ShippedConfigsTest, TheLevelFamilyMergesIntoOneListThatTheOrderPlays) {
  const auto levels =
      parser.ParseJson<std::vector<ShippedLevel>>(fetcher->GetMultiConfigOf("level_"));
  const auto order = parser.ParseJson<ShippedOrder>(Entry("levels_order"));
  std::map<std::string, ShippedLevel> byId;
  for (const ShippedLevel& level : levels) {
    EXPECT_TRUE(byId.emplace(level.LevelId, level).second) << "twice: " << level.LevelId;
    EXPECT_FALSE(level.AreaId.empty()) << level.LevelId;
    EXPECT_GE(level.CharactersAmount, 1) << level.LevelId;
  }
  ASSERT_FALSE(order.TutorialLevelsOrder.empty());
  EXPECT_TRUE(byId.at(order.TutorialLevelsOrder.front()).IsTutorial);
  EXPECT_GE(order.TutorialLevelsOrder.size() + order.MainLevelsOrder.size(), 30U);
  for (const auto& ids : {order.TutorialLevelsOrder, order.MainLevelsOrder}) {
    for (const std::string& id : ids)
      EXPECT_TRUE(byId.contains(id)) << id;
  }
  EXPECT_GE(order.CyclingStartNumber, 1);
  EXPECT_LE(order.CyclingStartNumber, static_cast<std::int32_t>(order.MainLevelsOrder.size()));
}

TEST_F(ShippedConfigsTest, TheOtherEntriesHaveTheirReadersShapes) {
  const auto settings = nlohmann::json::parse(Entry("levels_settings"));
  for (const char* delay :
       {"LevelLoadingDelay", "LevelEndDelay", "LevelFailDelay", "LevelCompleteDelay"}) {
    ASSERT_TRUE(settings.contains(delay)) << delay;
    EXPECT_GE(settings.at(delay).get<double>(), 0.0) << delay;
  }
  const auto names = parser.ParseJson<std::vector<std::string>>(Entry("names"));
  EXPECT_GE(names.size(), 10U);
  const auto wallet = nlohmann::json::parse(Entry("wallet_defaults"));
  EXPECT_GE(corvane::ReadConfigInt32(wallet.at("currencies").at("Coin"), "Coin"), 0);
  const auto interstitial = nlohmann::json::parse(Entry("interstitial"));
  EXPECT_TRUE(interstitial.at("InterstitialsEnabled").is_boolean());
  EXPECT_GE(corvane::ReadConfigInt32(interstitial.at("LevelToShowAd"), "LevelToShowAd"), 0);
  EXPECT_GE(interstitial.at("MinimumAdsPauseSeconds").get<double>(), 0.0);
}

}  // namespace
