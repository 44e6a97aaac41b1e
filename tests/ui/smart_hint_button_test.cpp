/*
 * Checks a button view that shows and hides a separate hint object and calls hooks its subclass
 * overrides. CountingHintButton counts those hook calls, while the tests call TryShow and TryHide
 * and step frames to follow the hint's scale. Showing, hiding and the shake are all animated, so a
 * call made in the middle of one behaves differently from a call made at rest.
 */
#include "ui/smart_hint_button.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/ui_tweens.h"
#include "ui/ui_module_fixture.h"

namespace {

// Kept outside the view, so that it can be read after the view is gone.
struct HintCalls {
  int subscribed = 0;
  int unsubscribed = 0;
  int initialised = 0;
  int clicked = 0;
};

class CountingHintButton final : public corvane::SmartHintButton {
 public:
  // Must be set before any hook runs, since the hooks write through it unchecked.
  HintCalls* calls = nullptr;

 protected:
  void OnClick() override { ++calls->clicked; }
  void Subscribe() override { ++calls->subscribed; }
  void Unsubscribe() override { ++calls->unsubscribed; }
  void Init() override { ++calls->initialised; }
};

class SmartHintButtonTest : public support::UiModuleTest {
 protected:
  // Runs after all the members below are built, so the hint and the button view both exist here.
  SmartHintButtonTest() {
    hint.SetActive(false);
    hintButton.hintObject = hint;
    hintButton.calls = &calls;
  }

  [[nodiscard]] float HintScale() { return RectOf(hint).scale.x; }

  engine::Object& object = AddElement("Hint button", root, Centred({0, 0}, {200, 200}));
  engine::ui::Button& button = object.AddComponent<engine::ui::Button>();
  CountingHintButton& hintButton = object.AddComponent<CountingHintButton>();
  engine::Object& hint = AddElement("Hand", root, Centred({0, 300}, {120, 120}));
  HintCalls calls;
};

TEST_F(SmartHintButtonTest, SubscribesWhenItFirstRunsAndUnsubscribesWhenDestroyed) {
  // Adding the component does not subscribe yet; the first frame does.
  EXPECT_EQ(calls.subscribed, 0);
  headless.RunFrames(1);
  EXPECT_EQ(calls.subscribed, 1);
  button.onClick.Invoke();
  EXPECT_EQ(calls.clicked, 1);
  world.Destroy(object);
  headless.RunFrames(1);
  EXPECT_EQ(calls.unsubscribed, 1);
}

TEST_F(SmartHintButtonTest, TryShowPopsTheHintInOnceAndInitsTheView) {
  hintButton.TryShow();
  EXPECT_TRUE(hint.IsActiveSelf());
  EXPECT_TRUE(hintButton.IsActive());
  EXPECT_FLOAT_EQ(HintScale(), 0.0f);
  headless.RunFrames(9);
  EXPECT_FLOAT_EQ(HintScale(), 1.0f);
  // The hint is already shown, so Init is not called a second time.
  hintButton.TryShow();
  EXPECT_EQ(calls.initialised, 1);
}

TEST_F(SmartHintButtonTest, TryHideShrinksTheHintAwayThenPutsItsScaleBack) {
  hintButton.TryShow();
  headless.RunFrames(9);
  hintButton.TryHide();
  EXPECT_FALSE(hintButton.IsActive());
  // Halfway through the shrinking, which takes 8 frames.
  headless.RunFrames(4);
  EXPECT_LT(HintScale(), 1.0f);
  EXPECT_TRUE(hint.IsActiveSelf());
  headless.RunFrames(4);
  EXPECT_FALSE(hint.IsActiveSelf());
  // The full scale returns once the hint is inactive, so the jump in size is not seen.
  EXPECT_FLOAT_EQ(HintScale(), 1.0f);
}

// Shown again while it still shrinks, the hint shakes at full size instead of popping in.
TEST_F(SmartHintButtonTest, TryShowWhileTheHintMovesPunchesIt) {
  hintButton.TryShow();
  headless.RunFrames(9);
  hintButton.TryHide();
  headless.RunFrames(3);
  hintButton.TryShow();
  EXPECT_FLOAT_EQ(HintScale(), 1.0f);
  headless.RunFrames(3);
  // The shake moves the scale away from 1 and brings it back by its end.
  EXPECT_NE(HintScale(), 1.0f);
  headless.RunFrames(9);
  EXPECT_FLOAT_EQ(HintScale(), 1.0f);
  EXPECT_TRUE(hint.IsActiveSelf());
  // Showing from the middle of a hide counts as a new show, so Init runs again.
  EXPECT_EQ(calls.initialised, 2);
}

TEST_F(SmartHintButtonTest, TheMoveTweenPlaysFromItsStartOnShowAndRewindsOnHide) {
  engine::ui::RectTransform& hand = RectOf(hint);
  hintButton.moveTween =
      engine::ui::TweenAnchoredPosition(hand, {0, 200}, 1.0).SetLoops(-1).SetAutoKill(false);
  // Held still until TryShow starts it.
  hintButton.moveTween.Pause();
  hintButton.TryShow();
  headless.RunFrames(30);
  EXPECT_LT(hand.layout.anchoredPosition.y, 300.0f);
  hintButton.TryHide();
  // No frame has run since TryHide, so the rewind to the start at y = 300 happens within the call.
  EXPECT_FLOAT_EQ(hand.layout.anchoredPosition.y, 300.0f);
  EXPECT_FALSE(hintButton.moveTween.IsPlaying());
}

}  // namespace
