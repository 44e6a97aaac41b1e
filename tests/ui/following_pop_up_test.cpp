/*
 * Checks a pop-up that keeps its place over a point in the 3D world. The fixture sets up a main
 * camera and a shared target whose point the tests move or clear, and frames are then run to let
 * the pop-up react. Positions are compared with a projection through the same camera, and a
 * missing point must close the pop-up.
 */
#include "ui/following_pop_up.h"

#include <cmath>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/engine_components.h"
#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"
#include "ui/ui_stage.h"

namespace {

using support::TagPopUp;
using support::TestFolowee;

void ExpectNear(glm::vec2 actual, glm::vec2 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// A camera ten units before the origin, looking at it, on the headless 540x960 screen: the
// canvas is then 1080x1920 units, twice the pixels.
class FollowingPopUpTest : public support::UiStage {
 protected:
  FollowingPopUpTest() {
    engine::RegisterEngineComponents();
    engine::Object& camera = world.CreateObject("Main Camera");
    camera.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    camera.AddComponent<engine::Camera>();
  }

  // The anchor is set before Init, which already places the pop-up or closes it.
  TagPopUp& Open(std::optional<glm::vec3> anchor) {
    TagPopUp& popUp = builder->CreateWindow<TagPopUp>();
    folowee->anchor = anchor;
    popUp.Init(folowee);
    return popUp;
  }

  [[nodiscard]] glm::vec2 Expected(const glm::vec3& point) {
    const glm::vec3 viewport = engine::Camera::Main(world)->WorldToViewportPoint(point);
    // Viewport coordinates run from 0 to 1 while the canvas position is measured from its middle:
    // a viewport x of 0.75 gives 0.25 * 1080 = 270 units.
    return {(viewport.x - 0.5f) * 1080.0f, (viewport.y - 0.5f) * 1920.0f};
  }

  // Shared with the pop-up, so a test can move the point while it is being followed.
  std::shared_ptr<TestFolowee> folowee = std::make_shared<TestFolowee>();
};

TEST_F(FollowingPopUpTest, StaysOverItsPointAsThePointMoves) {
  TagPopUp& popUp = Open(glm::vec3(0.0f));
  auto& rect = *popUp.GetComponent<engine::ui::RectTransform>();
  ExpectNear(rect.layout.anchoredPosition, glm::vec2(0.0f), 1e-3f);
  EXPECT_EQ(popUp.initialised, 1);
  EXPECT_FALSE(popUp.IsBlockingDrag());

  folowee->anchor = glm::vec3(2.0f, -3.0f, 0.0f);
  headless.RunFrames(1);
  const glm::vec2 expected = Expected(*folowee->anchor);
  // Makes sure the expected place is well off centre, so a pop-up that never moved cannot pass.
  EXPECT_GT(std::abs(expected.x), 50.0f);
  ExpectNear(rect.layout.anchoredPosition, expected, 1e-2f);
  EXPECT_LT(rect.layout.anchoredPosition.y, 0.0f) << "below the middle";
}

TEST_F(FollowingPopUpTest, ClosesOnceItsPointIsGone) {
  TagPopUp& popUp = Open(glm::vec3(0.0f));
  headless.RunFrames(1);
  EXPECT_FALSE(popUp.IsClosing());
  folowee->anchor.reset();
  headless.RunFrames(1);
  // Asks the builder, since the pop-up itself may be gone after the frame.
  EXPECT_FALSE(builder->IsAnyWindowsOpened());
}

TEST_F(FollowingPopUpTest, WithNothingToFollowItClosesAtInit) {
  TagPopUp& popUp = Open(std::nullopt);
  EXPECT_TRUE(popUp.IsClosing());
  EXPECT_EQ(popUp.initialised, 1) << "init goes on after closing";
}

TEST_F(FollowingPopUpTest, AnimateShowGrowsItFromNothingAfterTheDelay) {
  TagPopUp& popUp = Open(glm::vec3(0.0f));
  auto& rect = *popUp.GetComponent<engine::ui::RectTransform>();
  popUp.AnimateShow(0.25, 0.5);
  ExpectNear(rect.scale, glm::vec2(0.0f), 1e-6f);
  // The second argument is the delay: 0.5 s is 30 frames, so nothing has grown after 25. Growth
  // takes 0.25 s, or 15 frames more, and is over by frame 55.
  headless.RunFrames(25);
  EXPECT_EQ(rect.scale, glm::vec2(0.0f)) << "still in its delay";
  headless.RunFrames(30);
  ExpectNear(rect.scale, glm::vec2(1.0f), 1e-6f);
}

}  // namespace
