#include "core/routine_runner_view.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "support/headless_engine.h"

namespace {

class RoutineRunnerViewTest : public testing::Test {
 protected:
  support::HeadlessEngine headless;
  engine::World world{headless.engine};
  engine::Scene& scene = world.CreateScene("Scene");
  corvane::RoutineRunnerView& runner =
      world.CreateObject("Runner").AddComponent<corvane::RoutineRunnerView>();
  std::vector<std::string> calls;
};

TEST_F(RoutineRunnerViewTest, UpdateActionsRunBeforeLateActionsInTheOrderAdded) {
  runner.PerformOnLateUpdate([this] { calls.push_back("late"); });
  runner.PerformOnUpdate([this] { calls.push_back("first"); });
  runner.PerformOnUpdate([this] { calls.push_back("second"); });
  headless.RunFrames(2);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"first", "second", "late", "first", "second", "late"}));
}

TEST_F(RoutineRunnerViewTest, ActionAddedWhileTheListRunsStartsNextFrame) {
  bool added = false;
  runner.PerformOnUpdate([this, &added] {
    calls.push_back("outer");
    if (added) return;
    added = true;
    runner.PerformOnUpdate([this] { calls.push_back("inner"); });
  });
  headless.RunFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"outer"}));
  headless.RunFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"outer", "outer", "inner"}));
}

TEST_F(RoutineRunnerViewTest, StoppedActionDoesNotRunAgainEvenLaterInTheSameFrame) {
  corvane::ActionId second;
  runner.PerformOnUpdate([this, &second] {
    calls.push_back("first");
    runner.StopAction(second);
  });
  second = runner.PerformOnUpdate([this] { calls.push_back("second"); });
  const corvane::ActionId late = runner.PerformOnLateUpdate([this] { calls.push_back("late"); });
  runner.StopAction(late);
  headless.RunFrames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
}

struct DelayCase {
  double delaySeconds;
  std::int64_t framesBefore;  // frames that pass without the call
};

class DelayedInvokeTest : public RoutineRunnerViewTest,
                          public testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedInvokeTest, RunsAfterTheDelayOrOnTheNextFrameNeverAtOnce) {
  int called = 0;
  runner.DelayedInvoke([&called] { ++called; }, GetParam().delaySeconds);
  EXPECT_EQ(called, 0);
  headless.RunFrames(GetParam().framesBefore);
  EXPECT_EQ(called, 0);
  headless.RunFrames(1);
  EXPECT_EQ(called, 1);
  headless.RunFrames(3);
  EXPECT_EQ(called, 1);
}

// A routine started outside a frame first resumes in frame 1; one second is 60 frames.
INSTANTIATE_TEST_SUITE_P(Delays, DelayedInvokeTest,
                         testing::Values(DelayCase{0.0, 0}, DelayCase{-2.0, 0},
                                         DelayCase{1.0, 59}));

TEST_F(RoutineRunnerViewTest, DelayedInvokeWithoutActionEndsWhenItsTimeComes) {
  const engine::RoutineHandle waiting = runner.DelayedInvoke({}, 0.0);
  EXPECT_TRUE(world.Routines().IsRunning(waiting));
  headless.RunFrames(1);
  EXPECT_FALSE(world.Routines().IsRunning(waiting));
}

}  // namespace
