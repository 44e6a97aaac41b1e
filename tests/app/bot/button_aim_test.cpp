/*
 * Checks that the rectangle and tap point computed for a button agree with the canvas's own layout
 * and hit test. The fixture builds a canvas, a panel and a button; the first test varies scale and
 * safe area, and the second switches off the button's ancestors one at a time. The computed values
 * are requested before the canvas is laid out, so they cannot lean on a layout made for them.
 */
#include "app/bot/button_aim.h"

#include <optional>

#include <gtest/gtest.h>

#include "engine/loop/screen.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "support/headless_engine.h"

namespace {

using engine::ui::RectLayout;

// A window with a panel and a button at the bottom of it, on a canvas designed for a larger
// screen than it shows on.
class ButtonAimTest : public testing::Test {
 protected:
  ButtonAimTest() {
    // Both ratios to the reference resolution are 0.5 (540 / 1080 and 960 / 1920), so fitting by
    // width or by height gives the same factor. The button's 420 by 160 units come to 210 by 80
    // pixels.
    headless.engine.GetScreen().Resize(540, 960);
    canvas.referenceResolution = {1080.0f, 1920.0f};
    panel.AddComponent<engine::ui::RectTransform>().layout =
        RectLayout{.anchorMin = {0.1f, 0.2f}, .anchorMax = {0.9f, 0.8f}, .sizeDelta = {0.0f, 0.0f}};
    auto& buttonRect = buttonObject.AddComponent<engine::ui::RectTransform>();
    buttonRect.layout = RectLayout{.anchorMin = {0.5f, 0.0f},
                                   .anchorMax = {0.5f, 0.0f},
                                   .pivot = {0.5f, 0.0f},
                                   .anchoredPosition = {40.0f, 90.0f},
                                   .sizeDelta = {420.0f, 160.0f}};
  }

  // The canvas's own layout of the button, for a press.
  engine::ScreenRect CanvasRect() {
    const engine::Screen& screen = headless.engine.GetScreen();
    canvas.Layout({static_cast<float>(screen.Width()), static_cast<float>(screen.Height())});
    return buttonObject.GetComponent<engine::ui::RectTransform>()->ScreenRectPixels();
  }

  support::HeadlessEngine headless;
  // These members are initialized in the order they are declared and each uses ones above it, so
  // the order must stay: engine, world, root, then the panel and the button under it.
  engine::World world{headless.engine};
  engine::Object& root = world.CreateObject("Interface");
  engine::ui::Canvas& canvas = root.AddComponent<engine::ui::Canvas>();
  engine::Object& panel = world.CreateObject("Panel", &root);
  engine::Object& buttonObject = world.CreateObject("Play", &panel);
  engine::ui::Button& button = buttonObject.AddComponent<engine::ui::Button>();
};

TEST_F(ButtonAimTest, TheRectangleIsTheOneTheCanvasLaysOutForAPress) {
  struct Case {
    const char* name;
    glm::vec2 panelScale;
    glm::vec2 buttonScale;
    bool safeArea;
  };
  // The uneven button scale would expose swapped axes. The safe area case has to stay last,
  // because its inset and the added SafeArea component are not undone, while both scales are set
  // anew for each case.
  const Case cases[] = {
      {"Plain", {1.0f, 1.0f}, {1.0f, 1.0f}, false},
      {"PoppingPanel", {0.8f, 0.8f}, {1.0f, 1.0f}, false},
      {"PressedButton", {1.0f, 1.0f}, {0.9f, 1.1f}, false},
      {"SafeAreaPanel", {1.0f, 1.0f}, {1.0f, 1.0f}, true},
  };
  for (const Case& testCase : cases) {
    panel.GetComponent<engine::ui::RectTransform>()->scale = testCase.panelScale;
    buttonObject.GetComponent<engine::ui::RectTransform>()->scale = testCase.buttonScale;
    if (testCase.safeArea) {
      // Leaves 40 pixels free at each end of the 960 pixel height, and the full width.
      canvas.SetSafeArea(engine::ScreenRect{0.0f, 40.0f, 540.0f, 880.0f});
      panel.AddComponent<engine::ui::SafeArea>();
    }
    // Asked before CanvasRect: in the later cases the canvas still holds the layout of the case
    // before, so a rectangle merely read back from it would not match.
    const std::optional<engine::ScreenRect> rect =
        twindle::ButtonScreenRect(button, headless.engine.GetScreen());
    const engine::ScreenRect expected = CanvasRect();
    ASSERT_TRUE(rect.has_value()) << testCase.name;
    EXPECT_EQ(*rect, expected) << testCase.name;
    const std::optional<glm::vec2> point =
        twindle::ButtonTapPoint(button, headless.engine.GetScreen());
    ASSERT_TRUE(point.has_value()) << testCase.name;
    EXPECT_EQ(*point, expected.Center()) << testCase.name;
    // Relies on the layout CanvasRect has just made for this case.
    EXPECT_EQ(canvas.HitTest(*point), &buttonObject) << testCase.name;
  }
}

// Each switch is turned back on before the next goes off, so every missing point has a single
// cause. The last check shows that the point returns, without any Layout call in this test.
TEST_F(ButtonAimTest, AButtonNotLaidOutHasNoPointToPress) {
  panel.SetActive(false);
  EXPECT_FALSE(twindle::ButtonTapPoint(button, headless.engine.GetScreen()).has_value());
  panel.SetActive(true);
  panel.GetComponent<engine::ui::RectTransform>()->SetEnabled(false);
  EXPECT_FALSE(twindle::ButtonTapPoint(button, headless.engine.GetScreen()).has_value());
  panel.GetComponent<engine::ui::RectTransform>()->SetEnabled(true);
  canvas.SetEnabled(false);
  EXPECT_FALSE(twindle::ButtonTapPoint(button, headless.engine.GetScreen()).has_value());
  canvas.SetEnabled(true);
  EXPECT_TRUE(twindle::ButtonTapPoint(button, headless.engine.GetScreen()).has_value());
}

}  // namespace
