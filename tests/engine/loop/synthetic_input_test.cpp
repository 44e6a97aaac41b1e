#include "engine/loop/synthetic_input.h"

#include <string>
#include <vector>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "engine/input/input_event_text.h"
#include "support/headless_engine.h"

namespace {

using engine::Key;
using Journal = std::vector<std::string>;

class SyntheticInputTest : public testing::Test {
 protected:
  SyntheticInputTest() {
    headless.engine.GetInput().AddListener([this](const engine::InputEvent& event) {
      heard.push_back(fmt::format("{}: {}", headless.engine.GetTime().frameCount,
                                  engine::FormatInputEvent(event)));
    });
  }

  // Engine-clock time halfway through frame `frame` (numbered from 0): frame N ends at
  // (N + 1) / 60 s.
  static double During(int frame) { return (frame + 0.5) / 60.0; }

  support::HeadlessEngine headless;
  Journal heard;
};

TEST_F(SyntheticInputTest, EventsEnterInTheFirstFrameWhoseClockReachedThem) {
  engine::SyntheticInput input(headless.engine);
  input.PointerUp(During(2), {5, 6});
  input.PointerDown(During(0), {1, 2});
  input.PointerMove(During(2), {3, 4});
  input.KeyPress(During(1), Key::C);
  EXPECT_EQ(input.Pending(), 5u);
  headless.RunFrames(4);
  EXPECT_EQ(heard, (Journal{"0: pointer mouse down 1 2 0 left", "1: key C down", "1: key C up",
                            "2: pointer mouse up 5 6 0 left", "2: pointer mouse move 3 4 0 none"}));
  EXPECT_EQ(input.Pending(), 0u);
}

TEST_F(SyntheticInputTest, ATimeAlreadyPastMeansTheNextFrame) {
  headless.RunFrames(3);
  engine::SyntheticInput input(headless.engine);
  input.Tap(0.0, {7, 8});
  headless.RunFrames(1);
  EXPECT_EQ(heard, (Journal{"3: pointer mouse down 7 8 0 left", "3: pointer mouse up 7 8 0 left"}));
}

TEST_F(SyntheticInputTest, TouchesUseTheirFinger) {
  engine::SyntheticInput input(headless.engine,
                               {.pointer = engine::PointerKind::Touch, .finger = 9});
  input.PointerDown(input.Now(), {1, 1});
  input.PointerMove(During(1), {2, 2});
  input.KeyPress(During(1), Key::A, 2.0 / 60.0);
  headless.RunFrames(4);
  EXPECT_EQ(heard, (Journal{"0: pointer touch down 1 1 9 none", "1: pointer touch move 2 2 9 none",
                            "1: key A down", "3: key A up"}));
  EXPECT_TRUE(headless.engine.GetInput().IsPrimaryTouchHeld());
}

TEST_F(SyntheticInputTest, NothingEntersOnceItIsGone) {
  {
    engine::SyntheticInput input(headless.engine);
    input.Tap(During(1), {1, 1});
  }
  headless.RunFrames(3);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
