/*
 * Runs the frame counter in a headless world and checks when it signals and which statistics it
 * then gives. The first test lets the virtual clock feed it, the second passes chosen frame times
 * to Measure, and a listener counts the signals in both.
 */
#include "game/fps_counter.h"

#include <gtest/gtest.h>

#include "di/signal_connection.h"
#include "engine/scene/object.h"
#include "game/fps_counter_signal.h"
#include "game/game_stage.h"

namespace {

class FPSCounterTest : public game_test::GameStage {
 protected:
  FPSCounterTest() {
    Install();
    counter = &world.CreateObject("FPSCounter").AddComponent<twindle::FPSCounter>();
    announced = Get<twindle::FPSCounterSignal>()->Connect([this] { ++announcements; });
  }

  twindle::FPSCounter* counter = nullptr;
  int announcements = 0;
  corvane::SignalConnection announced;
};

TEST_F(FPSCounterTest, AnnouncesAtTheTwelveHundredthUpdateThenEveryElevenNinetyNine) {
  EXPECT_EQ(Get<twindle::FPSCounter>().get(), counter);
  RunFrames(1199);
  EXPECT_EQ(announcements, 0);
  RunFrames(1);
  EXPECT_EQ(announcements, 1);
  // The second window needs 1199 updates, so its signal comes at update 2399.
  RunFrames(1198);
  EXPECT_EQ(announcements, 1);
  RunFrames(1);
  EXPECT_EQ(announcements, 2);
  // Every frame of the virtual clock is 1/60 s, and the empty last slot counts as 0.
  EXPECT_NEAR(counter->MaxFrameLenght(), 1000.0f / 60.0f, 1e-3f);
  EXPECT_NEAR(counter->AvgFrameLenght(), 1000.0f / 60.0f * 1199.0f / 1200.0f, 1e-2f);
}

// Frame k of a window lasts k milliseconds: sorted with the empty slot first, index i holds i.
TEST_F(FPSCounterTest, TakesTheMedianAndPercentilesAtTheirIndices) {
  world.Destroy(counter->GetObject());
  RunFrames(1);
  twindle::FPSCounter& measured =
      world.CreateObject("Measured").AddComponent<twindle::FPSCounter>();
  // Disabled, so that only the times passed in by hand are measured.
  measured.SetEnabled(false);
  for (int frame = 1199; frame >= 1; --frame)
    measured.Measure(static_cast<float>(frame) / 1000.0f);
  EXPECT_EQ(announcements, 0);
  EXPECT_EQ(measured.MedianFrameLenght(), 0.0f);
  // The 1200th call closes the window, but its 500 ms is not in the results: the times 1 to 1199
  // add up to 719400, and over 1200 slots that gives the average of 599.5.
  measured.Measure(0.5f);
  EXPECT_EQ(announcements, 1);
  // The indices are shares of 1200 slots: half is 600, 80 percent is 960 and 95 percent is 1140.
  EXPECT_NEAR(measured.MedianFrameLenght(), 600.0f, 1e-3f);
  EXPECT_NEAR(measured.PercentileFrameLenght_80(), 960.0f, 1e-3f);
  EXPECT_NEAR(measured.PercentileFrameLenght_95(), 1140.0f, 1e-3f);
  EXPECT_NEAR(measured.MaxFrameLenght(), 1199.0f, 1e-3f);
  EXPECT_NEAR(measured.AvgFrameLenght(), 599.5f, 1e-2f);
}

}  // namespace
