/*
 * Checks that a button's clicks pass on once and are then held back until ResetButton. Clicks
 * reach the wrapper through the plain button's onClick, either from a real tap on the canvas or by
 * invoking the event.
 */
#include "ui/one_click_button.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "ui/ui_module_fixture.h"

namespace {

using corvane::OneClickButton;

class OneClickButtonTest : public support::UiModuleTest {
 protected:
  OneClickButtonTest() {
    once.onClick.AddListener([this] { ++clicks; });
  }

  void Tap() {
    // The layout has to be current before the pointer events look for what lies under them.
    canvas.Layout(screen);
    canvas.PointerDown({540, 960});
    canvas.PointerUp({540, 960});
  }

  engine::Object& object = AddElement("Play", root, Centred({0, 0}, {400, 160}));
  engine::ui::Button& button = object.AddComponent<engine::ui::Button>();
  OneClickButton& once = object.AddComponent<OneClickButton>();
  int clicks = 0;
};

TEST_F(OneClickButtonTest, ADoubleTapActsOnce) {
  Tap();
  Tap();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(once.IsPressed());
}

TEST_F(OneClickButtonTest, ResetLetsTheNextClickThrough) {
  button.onClick.Invoke();
  once.ResetButton();
  EXPECT_FALSE(once.IsPressed());
  button.onClick.Invoke();
  // Held back: two clicks count in all, one on either side of the reset.
  button.onClick.Invoke();
  EXPECT_EQ(clicks, 2);
}

TEST_F(OneClickButtonTest, StopsListeningWhenDestroyed) {
  world.Destroy(once);
  headless.RunFrames(1);
  EXPECT_EQ(button.onClick.ListenerCount(), 0u);
}

}  // namespace
