/*
 * Checks one engine's frame: the order of its phases, how time advances under a scale, and how
 * phase hooks behave when they are added, removed or throw in the middle of a frame. Each test
 * builds a HeadlessEngine, registers hooks that record what happens, runs a few frames and
 * compares the record. Hooks capture the test's locals by reference, so those locals have to
 * outlive the frames.
 */
#include "engine/loop/engine.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/headless_engine.h"
#include "support/log_capture.h"

namespace {

using engine::FramePhase;

TEST(EngineTest, RunsEveryPhaseInFrameOrder) {
  support::HeadlessEngine headless;
  std::vector<std::string> order;
  // Registered back to front: the order must come from the phases, not from registration.
  for (auto phase = engine::kFramePhases.rbegin(); phase != engine::kFramePhases.rend(); ++phase) {
    // The name is stored in the hook by value, because `phase` no longer exists when the hook
    // runs.
    headless.engine.AddPhaseHook(
        *phase, [&order, name = std::string(FramePhaseName(*phase))] { order.push_back(name); });
  }
  // A timer with no delay and a queued task are both due in the first frame. They are expected
  // ahead of "TimersAndQueue", so the engine does its own work in that phase before calling the
  // phase's hooks.
  headless.engine.After(0.0, [&order] { order.push_back("timer"); });
  headless.engine.MainQueue().Post([&order] { order.push_back("queued"); });

  headless.RunFrames(1);

  const std::vector<std::string> expected = {
      "Input",   "timer",      "queued",      "TimersAndQueue",  "Update", "Routines", "Tweens",
      "Physics", "LateUpdate", "LateActions", "DeferredDestroy", "Render", "Present"};
  EXPECT_EQ(order, expected);
}

struct TimeCase {
  double timeScale;
  int frames;
  double expectedTime;
  double expectedRealtime;
};

class EngineTimeTest : public testing::TestWithParam<TimeCase> {};

// Only game time follows the scale: 60 frames at 0.5 give 0.5 s of game time and 1.0 s of real
// time. At scale 0 game time stands still while frames and real time go on.
TEST_P(EngineTimeTest, AdvancesScaledAndUnscaledTime) {
  const TimeCase& testCase = GetParam();
  support::HeadlessEngine headless;
  headless.engine.SetTimeScale(testCase.timeScale);

  headless.RunFrames(testCase.frames);

  const engine::Time& time = headless.engine.GetTime();
  EXPECT_EQ(time.frameCount, testCase.frames);
  EXPECT_NEAR(time.time, testCase.expectedTime, 1e-9);
  EXPECT_NEAR(time.realtimeSinceStartup, testCase.expectedRealtime, 1e-9);
  EXPECT_NEAR(time.unscaledDeltaTime, 1.0 / 60.0, 1e-12);
  EXPECT_NEAR(time.deltaTime, testCase.timeScale / 60.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Scales, EngineTimeTest,
                         testing::Values(TimeCase{1.0, 600, 10.0, 10.0},
                                         TimeCase{0.5, 60, 0.5, 1.0}, TimeCase{0.0, 30, 0.0, 0.5},
                                         TimeCase{2.0, 1, 2.0 / 60.0, 1.0 / 60.0}));

TEST(EngineTest, IgnoresDeltasAndScalesThatAreNotFiniteOrNegative) {
  support::HeadlessEngine headless;
  // A bad delta still makes a frame, but one of zero length: three ticks leave the frame count at
  // 3 and real time at 0.
  for (const double delta : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    headless.engine.Tick(delta);
  }
  EXPECT_EQ(headless.engine.GetTime().realtimeSinceStartup, 0.0);
  EXPECT_EQ(headless.engine.GetTime().frameCount, 3);

  // A negative scale becomes 0, which pauses the game, while NaN falls back to the normal 1.0.
  headless.engine.SetTimeScale(-2.0);
  EXPECT_EQ(headless.engine.GetTime().timeScale, 0.0);
  headless.engine.SetTimeScale(std::nan(""));
  EXPECT_EQ(headless.engine.GetTime().timeScale, 1.0);
  headless.engine.SetTargetFrameRate(0.0);
  EXPECT_EQ(headless.engine.TargetFrameRate(), engine::Engine::kDefaultFrameRate);
}

TEST(EngineTest, HookAddedDuringItsPhaseStartsNextFrame) {
  support::HeadlessEngine headless;
  std::vector<std::int64_t> lateRuns;
  bool added = false;
  headless.engine.AddPhaseHook(FramePhase::Update, [&] {
    // Without this flag the outer hook would add another hook on every frame.
    if (added) return;
    added = true;
    headless.engine.AddPhaseHook(FramePhase::Update,
                                 [&] { lateRuns.push_back(headless.engine.GetTime().frameCount); });
  });

  headless.RunFrames(3);

  // The hook was added during frame 0, so of the three frames it sees only 1 and 2.
  EXPECT_EQ(lateRuns, (std::vector<std::int64_t>{1, 2}));
}

TEST(EngineTest, RemovedHooksNeverRunAgain) {
  support::HeadlessEngine headless;
  int selfRemovingRuns = 0;
  int victimRuns = 0;
  // Both ids exist before the hooks because the first hook refers to them; `victim` gets its value
  // only after that hook is registered, and before any frame runs.
  engine::PhaseHookId self;
  engine::PhaseHookId victim;
  self = headless.engine.AddPhaseHook(FramePhase::LateUpdate, [&] {
    ++selfRemovingRuns;
    headless.engine.RemovePhaseHook(self);
    // The victim is registered later in the same phase, so its turn has not come when it is
    // removed. It must be skipped in this very frame, hence 0 runs.
    headless.engine.RemovePhaseHook(victim);
  });
  victim = headless.engine.AddPhaseHook(FramePhase::LateUpdate, [&] { ++victimRuns; });

  headless.RunFrames(3);

  EXPECT_EQ(selfRemovingRuns, 1);
  EXPECT_EQ(victimRuns, 0);
}

TEST(EngineTest, ThrowingHookIsLoggedAndTheFrameGoesOn) {
  support::LogCapture capture;
  support::HeadlessEngine headless;
  int laterRuns = 0;
  headless.engine.AddPhaseHook(FramePhase::Update, [] { throw std::runtime_error("boom"); });
  headless.engine.AddPhaseHook(FramePhase::Update, [&] { ++laterRuns; });
  headless.engine.AddPhaseHook(FramePhase::Render, [&] { ++laterRuns; });

  headless.RunFrames(1);

  // One run is from the same phase, after the throwing hook, and one from a later phase.
  EXPECT_EQ(laterRuns, 2);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Frame phase Update failed: boom"));
}

}  // namespace
