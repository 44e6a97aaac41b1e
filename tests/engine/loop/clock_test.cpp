/*
 * Checks the clocks behind the frame loop: a virtual one that steps by the target rate, a real one
 * that measures a wall clock, and a headless wall clock whose date follows game time. The wall
 * clock under the real one is moved by hand, which makes the elapsed times exact.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "engine/loop/engine_clock.h"
#include "engine/loop/wall_clock.h"
#include "support/headless_engine.h"
#include "support/manual_wall_clock.h"

namespace {

using namespace std::chrono_literals;

TEST(EngineClockTest, VirtualClockStepsOneTargetFrame) {
  engine::VirtualEngineClock clock;
  EXPECT_DOUBLE_EQ(clock.NextFrameDelta(60.0), 1.0 / 60.0);
  EXPECT_DOUBLE_EQ(clock.NextFrameDelta(30.0), 1.0 / 30.0);
  // A rate of zero yields a step of one second, not a division by zero.
  EXPECT_DOUBLE_EQ(clock.NextFrameDelta(0.0), 1.0);
}

struct RealDeltaCase {
  std::chrono::milliseconds elapsed;
  double expectedDelta;
};

class RealEngineClockTest : public testing::TestWithParam<RealDeltaCase> {};

TEST_P(RealEngineClockTest, MeasuresRealTimeAndClampsStalls) {
  support::ManualWallClock wallClock;
  engine::RealEngineClock clock(wallClock);
  // The first call has no earlier reading to measure from, so it returns one target frame. It also
  // sets the starting point for the Advance below.
  EXPECT_DOUBLE_EQ(clock.NextFrameDelta(60.0), 1.0 / 60.0);

  wallClock.Advance(GetParam().elapsed);

  EXPECT_NEAR(clock.NextFrameDelta(60.0), GetParam().expectedDelta, 1e-9);
}

// The cap is 0.1 s, so a stall of 5000 ms counts the same as 100 ms.
INSTANTIATE_TEST_SUITE_P(Elapsed, RealEngineClockTest,
                         testing::Values(RealDeltaCase{0ms, 0.0}, RealDeltaCase{16ms, 0.016},
                                         RealDeltaCase{100ms, 0.1}, RealDeltaCase{5000ms, 0.1}));

TEST(HeadlessWallClockTest, DatesAreTheStartPlusGameTime) {
  const engine::UtcTime start = std::chrono::sys_days{std::chrono::year{2026} / 12 / 23};
  engine::HeadlessWallClock wallClock(start);
  EXPECT_EQ(wallClock.UtcNow(), start);
  engine::Engine engine(wallClock);
  // The engine is built on the wall clock, so the link back to its game time can only be made
  // afterwards. 600 frames of 1/60 s then move the date by 10 s.
  wallClock.Follow(engine.GetTime());
  engine::VirtualEngineClock engineClock;
  engine::FrameRunner runner(engine, engineClock, {.maxFrames = 600});

  runner.Run();

  const auto elapsed = wallClock.UtcNow() - start;
  EXPECT_NEAR(std::chrono::duration<double>(elapsed).count(), 10.0, 1e-6);
}

}  // namespace
