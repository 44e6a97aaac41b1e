/*
 * Drives the level provider as a new player and a loaded save do, then moves on or looks up levels
 * by number. The order has one level that cannot be built, which shows what each path keeps on
 * failure: a failed move leaves everything as it was, while a failed load keeps the saved number
 * without a level. A counter tells when the provider asks for a save.
 */
#include "levels/level_provider.h"

#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "levels/level_stage.h"
#include "saves/save_signals.h"
#include "saves/saveables_registry.h"

namespace {

using twindle::ILevelProvider;
using twindle::LevelProvider;
using twindle::LevelSave;

class LevelProviderTest : public levels_test::LevelStage {
 protected:
  LevelProviderTest() {
    PlantArea("Area_1");
    PlantArea("Area_2");
    // Tutorial levels come first, so 1 is "t", 2 is "a", 3 is "broken" and 4 is "b". Area_404 is
    // never planted, which is why level 3 has a config and still fails to build.
    Configure(R"({"TutorialLevelsOrder": ["t"], "MainLevelsOrder": ["a", "broken", "b"]})",
              R"([{"LevelId": "t", "AreaId": "Area_1"}, {"LevelId": "a", "AreaId": "Area_2"},
                  {"LevelId": "broken", "AreaId": "Area_404"}, {"LevelId": "b", "AreaId": "Area_1"}])");
    Get<corvane::SaveRequested>()->AddListener([this] { ++saveRequests; });
  }

  // The provider as the save module finds it.
  [[nodiscard]] std::shared_ptr<LevelProvider> Provider() {
    // PrepareInitial, Deserialize and Serialize are called on the concrete type, so the interface
    // is cast down. A failed cast gives null, and the check is not fatal because GoogleTest's
    // fatal ones need a function returning void.
    const auto provider = std::dynamic_pointer_cast<LevelProvider>(Get<ILevelProvider>());
    EXPECT_NE(provider, nullptr);
    return provider;
  }

  static LevelSave Saved(int level) {
    LevelSave save;
    save.Level = level;
    return save;
  }

  int saveRequests = 0;
};

TEST_F(LevelProviderTest, ANewPlayerStartsAtLevelOneAndMovingOnAsksForASave) {
  const auto provider = Provider();
  provider->PrepareInitial();
  EXPECT_EQ(provider->CurrentLevelNumber(), 1);
  EXPECT_EQ(provider->CurrentLevel().Config->LevelId, "t");
  EXPECT_EQ(saveRequests, 0);
  provider->MoveToNext();
  EXPECT_EQ(provider->CurrentLevelNumber(), 2);
  EXPECT_EQ(provider->CurrentLevel().LevelNumber, 2);
  EXPECT_EQ(provider->CurrentLevel().Config->LevelId, "a");
  EXPECT_EQ(saveRequests, 1);
  EXPECT_EQ(provider->Serialize().Level, 2);
}

TEST_F(LevelProviderTest, ALevelThatFailsToBuildLeavesTheCurrentOneAndAsksForNoSave) {
  const auto provider = Provider();
  // Puts the provider at level 2, right before the one that cannot be built.
  provider->Deserialize(Saved(2), {});
  // A copy, so its config pointer can still be compared after the failed move.
  const twindle::Level before = provider->CurrentLevel();
  EXPECT_THROW(provider->MoveToNext(), std::invalid_argument);
  EXPECT_EQ(provider->CurrentLevelNumber(), 2);
  EXPECT_EQ(provider->CurrentLevel().Config, before.Config);
  EXPECT_EQ(provider->CurrentLevel().LevelNumber, 2);
  EXPECT_EQ(saveRequests, 0);
  // The number to be saved must not advance before the new level has been built.
  EXPECT_EQ(provider->Serialize().Level, 2);
}

TEST_F(LevelProviderTest, GettingALevelByNumberLeavesTheCurrentOne) {
  const auto provider = Provider();
  provider->PrepareInitial();
  // Number 5 is one past the four configured levels and gives the last main id again.
  EXPECT_EQ(provider->GetLevelByNumber(5).Config->LevelId, "b");
  EXPECT_EQ(provider->CurrentLevelNumber(), 1);
  EXPECT_EQ(saveRequests, 0);
}

TEST_F(LevelProviderTest, ASavedNumberBelowOneLoadsAsLevelOne) {
  for (const int saved : {0, -5}) {
    // A new provider for each value, so the second round does not start from the first one's
    // state. It is made outside the injector and therefore injected by hand.
    const auto provider = std::make_shared<LevelProvider>();
    injection.GetInjector().Inject(*provider);
    provider->Deserialize(Saved(saved), {});
    EXPECT_EQ(provider->CurrentLevelNumber(), 1) << saved;
    EXPECT_EQ(provider->CurrentLevel().LevelNumber, 1) << saved;
    EXPECT_EQ(provider->CurrentLevel().Config->LevelId, "t") << saved;
    EXPECT_EQ(provider->Serialize().Level, 1) << saved;
  }
}

TEST_F(LevelProviderTest, ASavedLevelThatFailsToBuildKeepsItsNumberWithoutACurrentLevel) {
  const auto provider = Provider();
  EXPECT_THROW(provider->Deserialize(Saved(3), {}), std::invalid_argument);
  // Keeping 3 without a level preserves the player's progress; code that reads the level must ask
  // HasCurrentLevel first, as CurrentLevel throws.
  EXPECT_EQ(provider->CurrentLevelNumber(), 3);
  EXPECT_FALSE(provider->HasCurrentLevel());
  try {
    (void)provider->CurrentLevel();
    ADD_FAILURE();
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "There is no current level");
  }
  // Counts on from the kept 3 to level 4, "b", so the provider recovers without loading again.
  provider->MoveToNext();
  EXPECT_TRUE(provider->HasCurrentLevel());
  EXPECT_EQ(provider->CurrentLevel().Config->LevelId, "b");
}

}  // namespace
