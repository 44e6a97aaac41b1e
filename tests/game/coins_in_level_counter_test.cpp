/*
 * Checks the coins a level's right matches earn: a RightMatch pays the wallet at once and adds to
 * a running total, which LevelStarted sets back to zero while the payments stay. The tests
 * dispatch these signals, then compare the recorded payments with the count the window reads. A
 * second fixture plants a negative reward and expects an error in the log instead of a payment.
 */
#include "game/coins_in_level_counter.h"

#include <vector>

#include <gtest/gtest.h>

#include "game/game_stage.h"
#include "game/match_signals.h"
#include "levels/coins_in_level_counter.h"
#include "levels/level_flow_signals.h"

namespace {

using game_test::Payment;

class CoinsInLevelCounterTest : public game_test::GameStage {
 protected:
  CoinsInLevelCounterTest() { Install(); }

  // What the completed window reads.
  [[nodiscard]] int Shown() { return Get<twindle::ICoinsInLevelCounter>()->CoinsCount(); }
};

TEST_F(CoinsInLevelCounterTest, EachPairPaysAtOnceAndTheWindowReadsTheLevelsTotal) {
  // The interface and the concrete class must resolve to one object, or the window could read a
  // different total from the one being counted.
  EXPECT_EQ(Get<twindle::ICoinsInLevelCounter>().get(),
            static_cast<twindle::ICoinsInLevelCounter*>(Get<twindle::CoinsInLevelCounter>().get()));
  Dispatch<twindle::LevelStarted>();
  for (int pair = 1; pair <= 5; ++pair) {
    Dispatch<twindle::RightMatch>();
    EXPECT_EQ(wallet->payments.size(), static_cast<std::size_t>(pair));
  }
  // Five pairs at 10 coins each give 50.
  EXPECT_EQ(Shown(), 50);
  EXPECT_EQ(wallet->payments,
            std::vector<Payment>(5, Payment{10.0, "Coin", "figures were gathered"}));
}

// A failed level keeps what its pairs paid; the next start shows nothing yet.
TEST_F(CoinsInLevelCounterTest, AStartResetsTheTotalButNotTheWallet) {
  Dispatch<twindle::LevelStarted>();
  Dispatch<twindle::RightMatch>();
  Dispatch<twindle::RightMatch>();
  Dispatch<twindle::LevelFailing>();
  EXPECT_EQ(Shown(), 20);
  Dispatch<twindle::LevelStarted>();
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(wallet->payments.size(), 2u);
}

// The wallet throws for a negative amount, which would stop the match's sequence.
class NegativeRewardTest : public game_test::GameStage {
 protected:
  NegativeRewardTest() {
    // Planted ahead of Install, so the reward is already -5 when the game is set up.
    PlantSettings(R"({"mergeReward": -5})", game_test::kAnimationsSettings);
    Install();
  }
};

TEST_F(NegativeRewardTest, PaysNothingAndSaysSo) {
  Dispatch<twindle::LevelStarted>();
  EXPECT_NO_THROW(Dispatch<twindle::RightMatch>());
  EXPECT_TRUE(wallet->payments.empty());
  EXPECT_EQ(Get<twindle::CoinsInLevelCounter>()->CoinsCount(), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "<color=red>A right match pays -5 coins: nothing is paid</color>"));
}

}  // namespace
