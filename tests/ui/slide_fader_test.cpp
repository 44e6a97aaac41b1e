/*
 * Checks the faders that slide a window in from an offset and out to it, vertically or
 * horizontally. Slide adds a fader to the window, activates it and returns it; the test then
 * starts a fade and steps frames, comparing the anchored position with the expected point of the
 * slide. CountFinished supplies the callback whose calls are counted in finished.
 */
#include "ui/slide_fader.h"

#include <gtest/gtest.h>

#include "ui/bottom_up_fader.h"
#include "ui/right_left_fader.h"
#include "ui/ui_module_fixture.h"

namespace {

using corvane::BottomUpFader;
using corvane::RightLeftFader;

class SlideFaderTest : public support::UiModuleTest {
 protected:
  engine::Object& window = MakeWindow();
  // Declared after window, because it is initialised from it.
  engine::ui::RectTransform& rect = RectOf(window);

  template <typename Fader>
  Fader& Slide(int delta, bool invert = false) {
    // The fields are filled in while the fader is being added, before the window is activated.
    auto& fader = Add<Fader>(window, [delta, invert](Fader& added) {
      added.delta = delta;
      added.invert = invert;
    });
    window.SetActive(true);
    return fader;
  }
};

// The default ease is OutQuad: halfway through a slide covers three quarters of it.
TEST_F(SlideFaderTest, BottomUpSlidesInFromDeltaBelowItsPlace) {
  rect.layout.anchoredPosition = {20, 100};
  Slide<BottomUpFader>(300).FadeIn(CountFinished());
  EXPECT_EQ(rect.layout.anchoredPosition, glm::vec2(20, -200));
  headless.RunFrames(6);
  // Starting at 100 - 300 = -200, three quarters of 300 is 225, which gives 25.
  EXPECT_NEAR(rect.layout.anchoredPosition.y, 25.0f, 0.01f);
  headless.RunFrames(5);
  // The slide takes 12 frames, and 11 have run.
  EXPECT_EQ(finished, 0);
  headless.RunFrames(1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(rect.layout.anchoredPosition, glm::vec2(20, 100));
}

TEST_F(SlideFaderTest, BottomUpSlidesOutDeltaDownwardsAndIsPutBackInPlace) {
  rect.layout.anchoredPosition = {20, 100};
  Slide<BottomUpFader>(300).FadeOut(CountFinished());
  headless.RunFrames(6);
  // Three quarters of the way down: 100 - 225 = -125.
  EXPECT_NEAR(rect.layout.anchoredPosition.y, -125.0f, 0.01f);
  EXPECT_FLOAT_EQ(rect.layout.anchoredPosition.x, 20.0f);
  headless.RunFrames(5);
  EXPECT_EQ(finished, 0);
  // Nearly at -200 just before the end; the last frame then puts the window back at its own place.
  EXPECT_LT(rect.layout.anchoredPosition.y, -190.0f);
  headless.RunFrames(1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(rect.layout.anchoredPosition, glm::vec2(20, 100));
}

TEST_F(SlideFaderTest, InvertedBottomUpComesDownFromAbove) {
  Slide<BottomUpFader>(300, true).FadeIn(CountFinished());
  EXPECT_EQ(rect.layout.anchoredPosition, glm::vec2(0, 300));
  headless.RunFrames(12);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(rect.layout.anchoredPosition, glm::vec2(0, 0));
}

TEST_F(SlideFaderTest, RightLeftSlidesAlongXFromTheLeftAndOutToTheLeft) {
  RightLeftFader& fader = Slide<RightLeftFader>(400);
  fader.FadeIn(CountFinished());
  EXPECT_EQ(rect.layout.anchoredPosition, glm::vec2(-400, 0));
  headless.RunFrames(12);
  EXPECT_EQ(rect.layout.anchoredPosition, glm::vec2(0, 0));
  fader.FadeOut(CountFinished());
  headless.RunFrames(6);
  // Three quarters of 400, to the left.
  EXPECT_NEAR(rect.layout.anchoredPosition.x, -300.0f, 0.01f);
  EXPECT_FLOAT_EQ(rect.layout.anchoredPosition.y, 0.0f);
  headless.RunFrames(6);
  // One call for the fade in and one for the fade out.
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(rect.layout.anchoredPosition, glm::vec2(0, 0));
}

TEST_F(SlideFaderTest, InvertedRightLeftComesInFromTheRight) {
  Slide<RightLeftFader>(400, true).FadeIn(CountFinished());
  EXPECT_EQ(rect.layout.anchoredPosition, glm::vec2(400, 0));
}

TEST_F(SlideFaderTest, DurationIsReadFromTheTemplate) {
  auto& fader = Add<BottomUpFader>(window, [](BottomUpFader& added) {
    added.delta = 100;
    added.duration = 0.5f;
  });
  window.SetActive(true);
  fader.FadeIn(CountFinished());
  // Half a second is 30 frames at 60 frames a second, so 29 are one too few.
  headless.RunFrames(29);
  EXPECT_EQ(finished, 0);
  headless.RunFrames(1);
  EXPECT_EQ(finished, 1);
}

}  // namespace
