/*
 * Checks a counter that moves its shown number towards a target over time. The fixture puts the
 * text and the counter on one object and counts completion events, while the tests advance time in
 * frames of 1/60 s. Value() gives the target at once, whereas curValue and the text follow frame
 * by frame.
 */
#include "ui/animated_value.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "ui/ui_module_fixture.h"

namespace {

using corvane::AnimatedValue;

class AnimatedValueTest : public support::UiModuleTest {
 protected:
  AnimatedValueTest() {
    value.AnimationComplete.AddListener([this] { ++completed; });
  }

  [[nodiscard]] const std::string& Shown() const { return text.text; }

  // Members initialise in this order, and each component needs the object before it. The
  // constructor body then adds its listener to a finished counter.
  engine::Object& object = AddElement("Coins", root, Centred({0, 0}, {300, 100}));
  engine::ui::Text& text = object.AddComponent<engine::ui::Text>();
  AnimatedValue& value = object.AddComponent<AnimatedValue>();
  int completed = 0;
};

// OutCubic over one second: halfway through the count has gone seven eighths of the way.
TEST_F(AnimatedValueTest, CountsUpWithOutCubicAndTellsWhenItEnds) {
  value.Add(100);
  EXPECT_EQ(value.Value(), 100);
  headless.RunFrames(30);
  // Half the time gives 1 - 0.5^3 = 0.875, so 87.5 is cut to 87.
  EXPECT_EQ(value.curValue, 87);
  EXPECT_EQ(Shown(), "87");
  headless.RunFrames(29);
  EXPECT_EQ(completed, 0);
  EXPECT_LT(value.curValue, 100);
  headless.RunFrames(1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(value.curValue, 100);
  EXPECT_EQ(Shown(), "100");
}

TEST_F(AnimatedValueTest, AddWhileCountingJumpsTheRunningCountToItsEndFirst) {
  value.Add(100);
  headless.RunFrames(30);
  value.Add(50);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(value.curValue, 100);
  EXPECT_EQ(Shown(), "100");
  EXPECT_EQ(value.Value(), 150);
  headless.RunFrames(30);
  EXPECT_EQ(value.curValue, 143);  // 100 + 50 * 7/8, truncated
  headless.RunFrames(30);
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(Shown(), "150");
}

TEST_F(AnimatedValueTest, SettingTheValueCountsTheDifference) {
  value.Add(100);
  headless.RunFrames(60);
  value.SetValue(40);
  EXPECT_EQ(value.Value(), 40);
  headless.RunFrames(30);
  EXPECT_EQ(value.curValue, 47);  // 100 - 60 * 7/8 = 47.5
  headless.RunFrames(30);
  EXPECT_EQ(Shown(), "40");
}

TEST_F(AnimatedValueTest, SpeedIsTheCountsLength) {
  value.speed = 0.5;
  EXPECT_DOUBLE_EQ(value.TimeToAnimate(), 0.5);
  value.Add(10);
  // Half a second is 30 frames, so the count is still running after 29.
  headless.RunFrames(29);
  EXPECT_EQ(completed, 0);
  headless.RunFrames(1);
  EXPECT_EQ(completed, 1);
}

TEST_F(AnimatedValueTest, AddOnAnObjectBeingDestroyedDoesNothing) {
  world.Destroy(object);
  // Destruction waits until the frame's end, so the reference is still valid here.
  value.Add(10);
  EXPECT_EQ(value.Value(), 0);
  headless.RunFrames(2);
  EXPECT_EQ(completed, 0);
}

}  // namespace
