/*
 * Runs the interface tweens on a panel of the shared fixture, first to their end values and then
 * with their targets destroyed midway. Time passes only through RunFrames, at 60 frames a second.
 */
#include "engine/ui/ui_tweens.h"

#include <gtest/gtest.h>

#include "engine/tween/ease.h"
#include "engine/ui/ui_fixture.h"

namespace {

using engine::Ease;
using engine::ui::CanvasGroup;
using engine::ui::RectTransform;

class UiTweensTest : public support::UiTest {
 protected:
  engine::Object& panel = AddElement("Panel", root, Centred({0, -2000}, {800, 1000}));
  RectTransform& transform = *panel.GetComponent<RectTransform>();
  CanvasGroup& group = panel.AddComponent<CanvasGroup>();
};

TEST_F(UiTweensTest, PositionScaleAndAlphaRunOnTheEngineClock) {
  group.alpha = 0.0f;
  transform.scale = glm::vec2(0.5f);
  engine::ui::TweenAnchoredPosition(transform, {0, 0}, 0.5).SetEase(Ease::Linear);
  engine::ui::TweenScale(transform, 1.0f, 0.5).SetEase(Ease::Linear);
  engine::ui::TweenAlpha(group, 1.0f, 0.5).SetEase(Ease::Linear);
  headless.RunFrames(15);  // a quarter second
  // Half of each half-second tween has run: -2000 to 0 gives -1000, 0.5 to 1 gives 0.75, and 0 to
  // 1 gives 0.5.
  EXPECT_NEAR(transform.layout.anchoredPosition.y, -1000.0f, 1.0f);
  EXPECT_NEAR(transform.scale.x, 0.75f, 1e-3f);
  EXPECT_NEAR(group.alpha, 0.5f, 1e-3f);
  headless.RunFrames(30);
  // After 45 frames, or 0.75 seconds, the tweens are past their end and must sit exactly on the
  // target, without overshoot.
  EXPECT_EQ(transform.layout.anchoredPosition, glm::vec2(0, 0));
  EXPECT_EQ(transform.scale, glm::vec2(1.0f));
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
}

TEST_F(UiTweensTest, ATweenWhoseComponentIsDestroyedStopsWithoutWritingIntoIt) {
  bool completed = false;
  engine::ui::TweenAlpha(group, 0.0f, 0.5).OnComplete([&completed] { completed = true; });
  engine::ui::TweenAnchoredPosition(transform, {0, 0}, 0.5);
  headless.RunFrames(5);
  // The group goes alone, then the transform goes with its whole object, so both ways of losing a
  // target are covered. The 60 frames after that pass the tweens' planned end.
  world.Destroy(group);
  world.Destroy(panel);
  headless.RunFrames(60);
  EXPECT_FALSE(completed);
}

}  // namespace
