/*
 * Checks that a callback handed over through a component runs once, on the following frame, and is
 * dropped when the component's object is destroyed first. The fixture builds a bare world on a
 * headless engine and counts the calls.
 */
#include "util/execute_in_next_frame.h"

#include <utility>

#include <gtest/gtest.h>

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "support/headless_engine.h"

namespace {

class Probe final : public engine::Component {};

class ExecuteInNextFrameTest : public testing::Test {
 protected:
  support::HeadlessEngine headless;
  engine::World world{headless.engine};
  engine::Scene& scene = world.CreateScene("Scene");
  engine::Object& object = world.CreateObject("Holder");
  Probe& probe = object.AddComponent<Probe>();
  int calls = 0;
};

TEST_F(ExecuteInNextFrameTest, RunsOnceOnTheNextFrame) {
  corvane::ExecuteInNextFrame(probe, [this] { ++calls; });
  EXPECT_EQ(calls, 0);
  headless.RunFrames(1);
  EXPECT_EQ(calls, 1);
  headless.RunFrames(3);
  EXPECT_EQ(calls, 1);
}

// Asked for and destroyed inside one frame: the object is gone at that frame's end.
TEST_F(ExecuteInNextFrameTest, NothingRunsOnceTheObjectIsGone) {
  bool asked = false;
  headless.engine.AddPhaseHook(engine::FramePhase::Update, [&] {
    // The hook fires on each frame, but exchange returns false only the first time, so the request
    // and the destruction happen once, together in one Update phase.
    if (std::exchange(asked, true)) return;
    corvane::ExecuteInNextFrame(probe, [this] { ++calls; });
    world.Destroy(object);
  });
  headless.RunFrames(3);
  EXPECT_TRUE(asked);
  EXPECT_EQ(calls, 0);
}

}  // namespace
