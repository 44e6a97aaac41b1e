/*
 * Plays the whole level flow on the stage's test windows and fakes, and compares the shared
 * journal after each signal or stretch of frames. Steps that run at once show up right after a
 * dispatch, while those behind a load or a delay need frames first. Pressing a window sends its
 * signal and closes it, which leads on to the next part of the flow. The order of the entries is
 * what is being tested, and a held run count of zero shows that no sequence still waits.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "levels/game_status_provider.h"
#include "levels/level_flow_signals.h"
#include "levels/level_flow_stage.h"
#include "support/case_name.h"

namespace {

using engine::LogLevel;
using levels_test::kCompleteDelay;
using levels_test::kPastDelay;
using levels_test::TestCompletedWindow;
using levels_test::TestFailedWindow;
using levels_test::TestGameWindow;
using levels_test::TestHomeWindow;
using support::UiJournal;
using twindle::LevelCompleted;
using twindle::LevelCompleting;
using twindle::LevelFailed;
using twindle::LevelFailing;
using twindle::LevelRestarting;
using twindle::LevelStarted;
using twindle::SwitchingToHome;

class LevelFlowTest : public levels_test::LevelFlowStage {};

// Home, level 1 played and completed, then level 2 started from the completed window.
TEST_F(LevelFlowTest, TheNormalRunGoesFromHomeToTheNextLevel) {
  Dispatch<SwitchingToHome>();
  // The home window and the characters wait for the ready signal, which comes a frame later.
  EXPECT_EQ(*journal, (UiJournal{"load 1"}));
  headless.RunFrames(2);
  EXPECT_EQ(*journal, (UiJournal{"load 1", "open TestHomeWindow", "characters 3"}));
  journal->clear();

  Press<TestHomeWindow, LevelStarted>();
  // No load and no characters here: both were done while the home screen was coming up.
  EXPECT_EQ(*journal, (UiJournal{"status LevelStarted", "open TestGameWindow"}));
  journal->clear();

  Dispatch<LevelCompleting>();
  // The delay is 0.5 * 60 = 30 frames, so this runs 28 and stops two short of its end.
  headless.RunFrames(static_cast<int>(kCompleteDelay * 60.0f) - 2);
  EXPECT_TRUE(journal->empty()) << "the completing level waits its delay";
  headless.RunFrames(kPastDelay);
  // The move comes first, so whatever hears LevelEnded already sees level 2.
  EXPECT_EQ(*journal, (UiJournal{"level 2", "LevelEnded", "status LevelCompleted",
                                 "open TestCompletedWindow"}));
  // The game window has closed itself on hearing LevelEnded.
  EXPECT_EQ(OpenCount<TestGameWindow>(), 0);
  journal->clear();

  Press<TestCompletedWindow, LevelCompleted>();
  // Enough frames for the fake load to report ready one frame later and for the steps behind it to
  // finish.
  headless.RunFrames(3);
  EXPECT_EQ(*journal,
            (UiJournal{"load 2", "characters 3", "status LevelStarted", "open TestGameWindow"}));
  EXPECT_EQ(OpenCount<TestHomeWindow>(), 0);
  EXPECT_EQ(commands.HeldRunCount(), 0u);
}

TEST_F(LevelFlowTest, AFailedLevelEndsAtOnceAndIsPlayedAgain) {
  StartFirstLevel();
  Dispatch<LevelFailing>();
  // Unlike completing, failing ends the level before its delay, and there is no "level" entry
  // because the number stays the same.
  EXPECT_EQ(*journal, (UiJournal{"LevelEnded", "status LevelFailed"}));
  headless.RunFrames(kPastDelay);
  EXPECT_EQ(*journal, (UiJournal{"LevelEnded", "status LevelFailed", "open TestFailedWindow"}));
  journal->clear();

  Press<TestFailedWindow, LevelFailed>();
  headless.RunFrames(3);
  // Level 1 is loaded again, as the provider never moved on.
  EXPECT_EQ(*journal,
            (UiJournal{"load 1", "characters 3", "status LevelStarted", "open TestGameWindow"}));
  EXPECT_EQ(commands.HeldRunCount(), 0u);
}

TEST_F(LevelFlowTest, RestartingEndsTheLevelAndStartsItAgain) {
  StartFirstLevel();
  Dispatch<LevelRestarting>();
  // A restart sets no status for the ended level and opens no end window.
  EXPECT_EQ(*journal, (UiJournal{"LevelEnded"}));
  headless.RunFrames(4);
  EXPECT_EQ(*journal, (UiJournal{"LevelEnded", "load 1", "characters 3", "status LevelStarted",
                                 "open TestGameWindow"}));
  // The old window must close on LevelEnded before the new one is due, since a window type that is
  // still open is not opened a second time.
  EXPECT_EQ(OpenCount<TestGameWindow>(), 1);
}

// Two end signals for one level and the gap between them. A gap of 10 frames lies inside both
// delays, and kPastDelay, at 60, lies beyond both.
struct SecondEndCase {
  const char* name;
  bool completingFirst;
  bool completingSecond;
  // After the first signal; the delays last 15 and 30 frames.
  int framesBetween;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const SecondEndCase& current, std::ostream* out) {
  *out << current.name;
}

class SecondEndSignalTest : public levels_test::LevelFlowStage,
                            public testing::WithParamInterface<SecondEndCase> {};

// The first end signal of a level wins, whether the second comes during its delay or after it.
TEST_P(SecondEndSignalTest, IsIgnored) {
  const SecondEndCase& current = GetParam();
  // Leaves an empty journal, so the lists below have to match everything that happens afterwards.
  StartFirstLevel();
  auto end = [this](bool completing) {
    if (completing) {
      Dispatch<LevelCompleting>();
    } else {
      Dispatch<LevelFailing>();
    }
  };
  end(current.completingFirst);
  headless.RunFrames(current.framesBetween);
  end(current.completingSecond);
  headless.RunFrames(kPastDelay);

  // These are complete journals: a second signal that was acted on would add an entry, such as
  // another "LevelEnded" or "level 3".
  const UiJournal completed{"level 2", "LevelEnded", "status LevelCompleted",
                            "open TestCompletedWindow"};
  const UiJournal failed{"LevelEnded", "status LevelFailed", "open TestFailedWindow"};
  EXPECT_EQ(*journal, current.completingFirst ? completed : failed);
  // Counts both kinds together, so an end window of the other type would be noticed too.
  EXPECT_EQ(OpenCount<TestCompletedWindow>() + OpenCount<TestFailedWindow>(), 1);
  // Completing moves from 1 to 2 exactly once; a second move would give 3. Failing stays at 1.
  EXPECT_EQ(levelProvider->CurrentLevelNumber(), current.completingFirst ? 2 : 1);
  EXPECT_EQ(commands.HeldRunCount(), 0u);
}

// Four pairs of signals at three moments each make twelve cases.
INSTANTIATE_TEST_SUITE_P(
    LevelFlow, SecondEndSignalTest,
    testing::Values(SecondEndCase{"CompletingThenCompletingAtOnce", true, true, 0},
                    SecondEndCase{"CompletingThenCompletingInItsDelay", true, true, 10},
                    SecondEndCase{"CompletingThenCompletingAfterIt", true, true, kPastDelay},
                    SecondEndCase{"CompletingThenFailingAtOnce", true, false, 0},
                    SecondEndCase{"CompletingThenFailingInItsDelay", true, false, 10},
                    SecondEndCase{"CompletingThenFailingAfterIt", true, false, kPastDelay},
                    SecondEndCase{"FailingThenFailingAtOnce", false, false, 0},
                    SecondEndCase{"FailingThenFailingInItsDelay", false, false, 10},
                    SecondEndCase{"FailingThenFailingAfterIt", false, false, kPastDelay},
                    SecondEndCase{"FailingThenCompletingAtOnce", false, true, 0},
                    SecondEndCase{"FailingThenCompletingInItsDelay", false, true, 10},
                    SecondEndCase{"FailingThenCompletingAfterIt", false, true, kPastDelay}),
    support::CaseName());

// A level that ignored a second end signal leaves the next level free to end.
TEST_F(LevelFlowTest, TheNextLevelEndsAgain) {
  StartFirstLevel();
  Dispatch<LevelCompleting>();
  // This one is ignored. Whatever makes the flow ignore it must be reset by the time level 2 is
  // being played.
  Dispatch<LevelFailing>();
  headless.RunFrames(kPastDelay);
  Press<TestCompletedWindow, LevelCompleted>();
  headless.RunFrames(3);
  journal->clear();
  // Now at level 2, the same signal has to work again.
  Dispatch<LevelFailing>();
  EXPECT_EQ(*journal, (UiJournal{"LevelEnded", "status LevelFailed"}));
}

TEST_F(LevelFlowTest, AWindowOfAnOpenTypeIsNotOpenedAgain) {
  Dispatch<SwitchingToHome>();
  // Sent while the first load is still pending, so two sequences head for the same home window.
  Dispatch<SwitchingToHome>();
  headless.RunFrames(2);
  EXPECT_EQ(OpenCount<TestHomeWindow>(), 1);
  Press<TestHomeWindow, LevelStarted>();
  journal->clear();
  // The status is announced again, but the game window is already open, so no "open" entry follows
  // and the sequence does not stay held.
  Dispatch<LevelStarted>();
  EXPECT_EQ(*journal, (UiJournal{"status LevelStarted"}));
  EXPECT_EQ(OpenCount<TestGameWindow>(), 1);
  EXPECT_EQ(commands.HeldRunCount(), 0u);
}

TEST_F(LevelFlowTest, EveryStatusChangeIsLogged) {
  StartFirstLevel();
  Dispatch<LevelFailing>();
  // The start of the level was logged inside StartFirstLevel, which clears the journal but not the
  // log.
  EXPECT_TRUE(
      log.Contains(LogLevel::Info, "Game Status changed to <color=blue>LevelStarted</color>"));
  EXPECT_TRUE(
      log.Contains(LogLevel::Info, "Game Status changed to <color=blue>LevelFailed</color>"));
}

}  // namespace
