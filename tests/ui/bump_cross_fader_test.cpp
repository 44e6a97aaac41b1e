/*
 * Checks a window fader that animates scale and opacity together. Each test adds the fader to a
 * window, activates it, starts a fade with a counting callback and steps frames to see when values
 * change and when the callback comes. The two animations need not end together, so the tests look
 * at scale, alpha and the callback separately.
 */
#include "ui/bump_cross_fader.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "ui/ui_module_fixture.h"

namespace {

using corvane::BumpCrossFader;
using engine::ui::CanvasGroup;

class BumpCrossFaderTest : public support::UiModuleTest {
 protected:
  engine::Object& window = MakeWindow();
  // Refers into window, so it must stay declared after it.
  engine::ui::RectTransform& rect = RectOf(window);

  BumpCrossFader& Open() {
    auto& fader = Add<BumpCrossFader>(window);
    window.SetActive(true);
    return fader;
  }
  [[nodiscard]] float Alpha() const { return window.GetComponent<CanvasGroup>()->alpha; }
};

TEST_F(BumpCrossFaderTest, AddsACanvasGroupWhenCreatedOrTakesItsOwn) {
  Open();
  ASSERT_NE(window.GetComponent<CanvasGroup>(), nullptr);

  engine::Object& other = MakeWindow("Other");
  // The group is added before the fader, so the count below would be 2 if the fader added another.
  auto& own = Add<CanvasGroup>(other);
  Add<BumpCrossFader>(other);
  other.SetActive(true);
  EXPECT_EQ(other.GetComponent<CanvasGroup>(), &own);
  std::size_t groups = 0;
  for (const auto& component : other.Components())
    groups += dynamic_cast<CanvasGroup*>(component.get()) != nullptr ? 1 : 0;
  EXPECT_EQ(groups, 1u);
}

TEST_F(BumpCrossFaderTest, FadeInPopsFromItsScaleWithOvershootWhileTheGroupFadesIn) {
  Open().FadeIn(CountFinished());
  EXPECT_EQ(rect.scale, glm::vec2(0.8f));
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  headless.RunFrames(3);
  EXPECT_LT(rect.scale.x, 1.0f);
  EXPECT_LT(Alpha(), 1.0f);
  headless.RunFrames(3);
  // The opacity is complete after 6 frames, while the scale runs on until frame 12, when the
  // callback comes.
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_GT(rect.scale.x, 1.0f);  // OutBack passes the end before it settles
  headless.RunFrames(5);
  EXPECT_EQ(finished, 0);
  headless.RunFrames(1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(rect.scale, glm::vec2(1.0f));
}

TEST_F(BumpCrossFaderTest, FadeOutShrinksAndFadesThenFinishesWhenTheFadeEnds) {
  Open().FadeOut(CountFinished());
  headless.RunFrames(8);
  EXPECT_EQ(finished, 0);
  EXPECT_GT(Alpha(), 0.0f);
  // One frame before the end the scale is just above 0.9, the size it shrinks towards.
  EXPECT_LT(rect.scale.x, 0.91f);
  EXPECT_GT(rect.scale.x, 0.9f);
  headless.RunFrames(1);
  EXPECT_EQ(finished, 1);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

TEST_F(BumpCrossFaderTest, FadeOutOnAWindowBeingDestroyedDoesNothing) {
  BumpCrossFader& fader = Open();
  world.Destroy(window);
  fader.FadeOut(CountFinished());
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  headless.RunFrames(20);
  EXPECT_EQ(finished, 0);
}

// Hidden and shown again, a window must come back at its own size, not at the shrunk one.
TEST_F(BumpCrossFaderTest, AWindowHiddenAndShownAgainPopsBackToItsOwnScale) {
  BumpCrossFader& fader = Open();
  fader.FadeOut(CountFinished());
  headless.RunFrames(9);
  ASSERT_EQ(finished, 1);
  fader.FadeIn(CountFinished());
  headless.RunFrames(12);
  EXPECT_EQ(finished, 2);
  // Taking the shrunk scale of about 0.9 as the window's own would end this pop below 1.
  EXPECT_EQ(rect.scale, glm::vec2(1.0f));
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

}  // namespace
