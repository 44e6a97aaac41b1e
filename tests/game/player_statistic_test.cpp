/*
 * Checks that each LevelStarted raises the attempt count and restarts the level time, which then
 * runs with the engine's frames until LevelEnded.
 */
#include "game/player_statistic.h"

#include <gtest/gtest.h>

#include "game/game_stage.h"
#include "levels/level_flow_signals.h"

namespace {

class PlayerStatisticTest : public game_test::GameStage {
 protected:
  PlayerStatisticTest() { Install(); }
};

TEST_F(PlayerStatisticTest, CountsEveryStartAndTimesTheLevelOnTheEngineClock) {
  const auto statistic = Get<twindle::IPlayerStatistic>();
  EXPECT_EQ(statistic->Attempt(), 0);
  EXPECT_FALSE(statistic->WatchedRewarded());
  Dispatch<twindle::LevelStarted>();
  EXPECT_EQ(statistic->Attempt(), 1);
  // Ninety frames make 1.5 seconds, at 60 frames a second.
  RunFrames(90);
  EXPECT_NEAR(statistic->LevelTime(), 1.5f, 1e-4f);
  Dispatch<twindle::LevelEnded>();
  RunFrames(30);
  EXPECT_NEAR(statistic->LevelTime(), 1.5f, 1e-4f) << "frozen once the level ended";
  Dispatch<twindle::LevelStarted>();
  Dispatch<twindle::LevelEnded>();
  // The third start: attempts add up across levels, while the time begins again from zero.
  Dispatch<twindle::LevelStarted>();
  EXPECT_EQ(statistic->Attempt(), 3);
  EXPECT_NEAR(statistic->LevelTime(), 0.0f, 1e-4f);
}

}  // namespace
