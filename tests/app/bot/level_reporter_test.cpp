/*
 * Plays levels to a LevelReporter by dispatching the level signals by hand and compares the text
 * it writes. The fixture holds what the reporter reads: the signals, the level number, the coin
 * balance and the output stream. A test starts a level, runs frames to let time pass, dispatches
 * matches and an end signal, then dispatches levelEnded and runs one more frame before it looks at
 * the output. The headless engine advances 60 frames to the second, so the expected durations are
 * frame counts divided by 60.
 */
#include "app/bot/level_reporter.h"

#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/state_hash.h"
#include "engine/scene/world.h"
#include "support/headless_engine.h"

namespace {

using twindle::LevelCompleting;
using twindle::LevelEnded;
using twindle::LevelFailing;
using twindle::LevelStarted;
using twindle::RightMatch;
using twindle::WrongMatch;

class LevelReporterTest : public testing::Test {
 protected:
  // The callbacks capture the fixture and read levelNumber and coins when called, so a test moves
  // the game on by changing those fields. Without a world the report has no state hash line.
  std::unique_ptr<twindle::LevelReporter> MakeReporter(engine::World* hashWorld = nullptr) {
    return std::make_unique<twindle::LevelReporter>(
        headless.engine, out,
        twindle::LevelReporterDef{.signals = signals,
                                  .levelNumber = [this] { return levelNumber; },
                                  .coins = [this] { return coins; },
                                  .hashWorld = hashWorld,
                                  .onReported = [this](int count) { reportedCounts += count; }});
  }

  support::HeadlessEngine headless;
  twindle::LevelSignals signals{
      std::make_shared<LevelStarted>(), std::make_shared<LevelCompleting>(),
      std::make_shared<LevelFailing>(), std::make_shared<LevelEnded>(),
      std::make_shared<RightMatch>(),   std::make_shared<WrongMatch>()};
  std::ostringstream out;
  int levelNumber = 3;
  double coins = 100.0;
  // Sums what onReported passes, so a repeated call would show as a number above 1.
  int reportedCounts = 0;
};

TEST_F(LevelReporterTest, PrintsACompletedLevelWhenItHasEnded) {
  const auto reporter = MakeReporter();
  headless.RunFrames(10);
  signals.levelStarted->Dispatch();
  // The flow moves on to the next number before the level has ended.
  levelNumber = 4;
  // The level's time runs from levelStarted to levelCompleting: 100 + 278 = 378 frames, or 6.3 s.
  // The 10 frames before the start and the 30 after the end signal do not count.
  headless.RunFrames(100);
  for (int pair = 0; pair < 4; ++pair) {
    signals.rightMatch->Dispatch();
    coins += 10.0;
  }
  signals.wrongMatch->Dispatch();
  headless.RunFrames(278);
  signals.levelCompleting->Dispatch();
  headless.RunFrames(30);
  EXPECT_EQ(out.str(), "");
  signals.levelEnded->Dispatch();
  headless.RunFrames(1);
  EXPECT_EQ(out.str(), "level 3: completed, pairs 4, wrong 1, coins +40, 6.3 s\n");
  EXPECT_EQ(reporter->LevelsReported(), 1);
  EXPECT_EQ(reportedCounts, 1);
}

// The last match ends the level from inside its own dispatch, before the report's listener has
// heard of it; the line still counts it, and its coins.
TEST_F(LevelReporterTest, CountsTheMatchThatEndsTheLevelFromInsideItsDispatch) {
  // Both of these listeners are added before the reporter exists and the coin listener after it,
  // because the order of adding decides who hears a match first.
  signals.rightMatch->AddListener([this] { signals.levelCompleting->Dispatch(); });
  signals.wrongMatch->AddListener([this] {
    signals.levelFailing->Dispatch();
    signals.levelEnded->Dispatch();
  });
  const auto reporter = MakeReporter();
  signals.rightMatch->AddListener([this] { coins += 10.0; });
  signals.levelStarted->Dispatch();
  headless.RunFrames(60);
  signals.rightMatch->Dispatch();
  headless.RunFrames(30);
  signals.levelEnded->Dispatch();
  headless.RunFrames(1);
  signals.levelStarted->Dispatch();
  // The second level starts with 110 coins, so its +0 shows that the balance is taken afresh at
  // each start.
  headless.RunFrames(120);
  signals.wrongMatch->Dispatch();
  headless.RunFrames(1);
  EXPECT_EQ(out.str(),
            "level 3: completed, pairs 1, wrong 0, coins +10, 1.0 s\n"
            "level 3: failed, pairs 0, wrong 1, coins +0, 2.0 s\n");
}

// The first end signal decides; a later one, matches after the end signal's frame and a level
// left through a restart change nothing.
TEST_F(LevelReporterTest, OnlyTheFirstEndOfAStartedLevelIsReported) {
  const auto reporter = MakeReporter();
  // End signals without a start print nothing, and neither does a started level that ends without
  // completing or failing.
  signals.levelCompleting->Dispatch();
  signals.levelEnded->Dispatch();
  headless.RunFrames(1);
  signals.levelStarted->Dispatch();
  signals.levelEnded->Dispatch();
  headless.RunFrames(1);
  EXPECT_EQ(out.str(), "");

  signals.levelStarted->Dispatch();
  headless.RunFrames(6);
  signals.levelFailing->Dispatch();
  signals.levelCompleting->Dispatch();
  // This frame closes the count: the two matches after it stay out of the line, which still says
  // pairs 0 and wrong 0.
  headless.RunFrames(1);
  signals.wrongMatch->Dispatch();
  signals.rightMatch->Dispatch();
  signals.levelEnded->Dispatch();
  headless.RunFrames(1);
  signals.levelEnded->Dispatch();
  headless.RunFrames(1);
  EXPECT_EQ(out.str(), "level 3: failed, pairs 0, wrong 0, coins +0, 0.1 s\n");
  EXPECT_EQ(reporter->LevelsReported(), 1);
}

TEST_F(LevelReporterTest, WithAWorldEachLineIsFollowedByItsStateHash) {
  engine::World world{headless.engine};
  world.CreateObject("Thing").GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  const auto reporter = MakeReporter(&world);
  signals.levelStarted->Dispatch();
  // No frame runs between start and failure, hence 0.0 s.
  signals.levelFailing->Dispatch();
  signals.levelEnded->Dispatch();
  headless.RunFrames(1);
  EXPECT_EQ(out.str(), "level 3: failed, pairs 0, wrong 0, coins +0, 0.0 s\n" +
                           twindle::StateHashLine(twindle::StateHash(world)) + "\n");
}

}  // namespace
