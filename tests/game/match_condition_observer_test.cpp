/*
 * Plays right and wrong matches against a started level and notes which end signal comes out, so
 * the counting rules are pinned from outside. The fixture lists every LevelCompleting and
 * LevelFailing in the order they arrive, and Start places an area whose pairs and tries set the
 * two limits. Tests then dispatch RightMatch and WrongMatch and read the list, and some also read
 * the observer's counts. The last test binds the flow commands itself and sends both end signals
 * directly, without playing a level.
 */
#include "game/match_condition_observer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "di/signal_connection.h"
#include "flow/signal_wrapper.h"
#include "game/game_stage.h"
#include "game/match_signals.h"
#include "levels/game_status_provider.h"
#include "levels/level_flow_commands.h"
#include "levels/level_flow_signals.h"

namespace {

using twindle::LevelCompleting;
using twindle::LevelFailing;
using twindle::RightMatch;
using twindle::WrongMatch;

class MatchConditionObserverTest : public game_test::GameStage {
 protected:
  MatchConditionObserverTest() {
    PlantFigure("Pip");
    Install();
    completing = Get<LevelCompleting>()->Connect([this] { ends.push_back("completing"); });
    failing = Get<LevelFailing>()->Connect([this] { ends.push_back("failing"); });
  }

  // Every pair is the same figure, so `pairs` is the number of right matches that completes the
  // level. The tries go in before LevelStarted is dispatched, so the limit is in place when the
  // level begins. Start(5, 3) completes on the fifth right match or fails on the third wrong one.
  void Start(int pairs, int tries) {
    levelProvider->SetTries(tries);
    PlantArea("Area_T", std::vector<std::string>(static_cast<std::size_t>(pairs), "Pip"));
    PlaceArea("Area_T");
    Dispatch<twindle::LevelStarted>();
  }

  // One entry per end signal, in order of arrival, so a repeated ending shows up as a second
  // entry.
  std::vector<std::string> ends;
  corvane::SignalConnection completing;
  corvane::SignalConnection failing;
};

// Made by the module's preparation, before anything asks for it: it already counts.
TEST_F(MatchConditionObserverTest, TheLastTryFailsTheLevelOnceAfterwardsNothing) {
  Start(5, 3);
  const auto observer = Get<twindle::MatchConditionObserver>();
  int updates = 0;
  // Connected after Start, so the start itself adds nothing and the 4 expected below are the four
  // wrong matches alone.
  const corvane::SignalConnection counted = observer->OnUpdate().Connect([&] { ++updates; });
  Dispatch<WrongMatch>();
  Dispatch<WrongMatch>();
  EXPECT_TRUE(ends.empty());
  Dispatch<WrongMatch>();
  EXPECT_EQ(ends, std::vector<std::string>{"failing"});
  // A wrong match after the end is still counted and still reports an update, taking the count to
  // 4 of 3, but it sends no second failing signal.
  Dispatch<WrongMatch>();
  EXPECT_EQ(ends, std::vector<std::string>{"failing"});
  EXPECT_EQ(updates, 4);
  EXPECT_EQ(observer->WrongTriesCount(), 4);
  EXPECT_EQ(observer->WrongTriesAmount(), 3);
}

TEST_F(MatchConditionObserverTest, TheLastPairCompletesTheLevel) {
  Start(5, 3);
  for (int pair = 1; pair <= 4; ++pair)
    Dispatch<RightMatch>();
  EXPECT_TRUE(ends.empty());
  Dispatch<RightMatch>();
  EXPECT_EQ(ends, std::vector<std::string>{"completing"});
  // Fetched only after the matches were played, yet it holds all five.
  const auto observer = Get<twindle::MatchConditionObserver>();
  EXPECT_EQ(observer->CorrectTriesCount(), 5);
  EXPECT_EQ(observer->CorrectTriesAmount(), 5);
}

TEST_F(MatchConditionObserverTest, NoTriesNeverFailsTheLevel) {
  // Zero tries means no limit rather than a limit already reached: six wrong matches leave the
  // level running.
  Start(2, 0);
  for (int wrong = 0; wrong < 6; ++wrong)
    Dispatch<WrongMatch>();
  EXPECT_TRUE(ends.empty());
}

// A new start counts afresh.
TEST_F(MatchConditionObserverTest, AStartResetsTheCounts) {
  Start(2, 2);
  Dispatch<WrongMatch>();
  Dispatch<RightMatch>();
  // With two pairs and two tries, one of each is used before this second start. Had the counts
  // carried over, the next wrong match would have been the second and failed the level.
  Dispatch<twindle::LevelStarted>();
  Dispatch<WrongMatch>();
  Dispatch<RightMatch>();
  EXPECT_TRUE(ends.empty());
  Dispatch<WrongMatch>();
  EXPECT_EQ(ends, std::vector<std::string>{"failing"});
}

// A pair arriving and the last wrong try in the same frame: the level ends the way the first
// signal says, once.
TEST_F(MatchConditionObserverTest, ARightAndAWrongEndingInOneFrameEndTheLevelOnce) {
  struct Case {
    bool rightFirst;
    const char* end;
  };
  for (const Case test : {Case{true, "completing"}, Case{false, "failing"}}) {
    SCOPED_TRACE(test.end);
    // Both cases run in one fixture, so the first case's ending has to be cleared out.
    ends.clear();
    Start(2, 1);
    // Leaves one pair and one try, so either of the next two signals would end the level by
    // itself.
    Dispatch<RightMatch>();
    if (test.rightFirst) {
      Dispatch<RightMatch>();
      Dispatch<WrongMatch>();
    } else {
      Dispatch<WrongMatch>();
      Dispatch<RightMatch>();
    }
    EXPECT_EQ(ends, std::vector<std::string>{test.end});
  }
}

// Should two end signals of one level come anyway, the level flow's check lets the first one
// through alone.
TEST_F(MatchConditionObserverTest, TheFlowEndsALevelOnceForTwoEndSignals) {
  // Both end signals lead to LevelEnded through the same check. It runs first in the sequence, so
  // it can stop the wrapper behind it from dispatching.
  commands.Bind<LevelCompleting>()
      .To<twindle::CheckIfGameEndedCommand>()
      .To<twindle::SignalWrapper<twindle::LevelEnded>>()
      .InSequence();
  commands.Bind<LevelFailing>()
      .To<twindle::CheckIfGameEndedCommand>()
      .To<twindle::SignalWrapper<twindle::LevelEnded>>()
      .InSequence();
  int endings = 0;
  const corvane::SignalConnection ended = Get<twindle::LevelEnded>()->Connect([&] { ++endings; });
  // No level is started here, so the status the check relies on is set by hand.
  Get<twindle::IGameStatusProvider>()->UpdateStatusTo({twindle::GameState::LevelStarted});
  Dispatch<LevelCompleting>();
  Dispatch<LevelFailing>();
  EXPECT_EQ(endings, 1);
}

}  // namespace
