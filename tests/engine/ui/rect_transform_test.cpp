/*
 * Checks how elements get their screen rectangles, first for one rectangle placed in a parent by
 * plain arithmetic, then for whole trees laid out by a canvas. The canvas turns the screen size
 * into a scale factor, and sizes and offsets given in design units are multiplied by it while
 * anchors follow the parent's real edges. Rectangles are read back after Layout, which has to run
 * again after a change to the screen, the scale or the safe area.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/ui_fixture.h"

namespace {

using engine::ScreenRect;
using engine::ui::RectLayout;

void ExpectRect(const ScreenRect& actual, const ScreenRect& expected) {
  // A thousandth of a pixel absorbs rounding from the scale factor, which is not exact at every
  // screen size.
  constexpr float kTolerance = 1e-3f;
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
  EXPECT_NEAR(actual.width, expected.width, kTolerance);
  EXPECT_NEAR(actual.height, expected.height, kTolerance);
}

TEST(RectLayoutTest, AnchorsPivotAndOffsetsPlaceTheRectangleInItsParent) {
  struct Case {
    const char* name;
    RectLayout layout;
    ScreenRect expected;
  };
  // The parent is off the origin and not square, so a lost offset or swapped axes would show up in
  // the results.
  const ScreenRect parent{100, 200, 400, 800};
  // The fields are anchor minimum, anchor maximum, pivot, position and size delta. Size is the
  // anchors' span of the parent plus the delta; the pivot sits at the same share of that span,
  // moved by the position. For the top band, the height is 0 + 100, the pivot is at y 200 + 800 -
  // 10 = 990, and with pivot y at 1 the bottom edge is 990 - 100 = 890.
  const Case cases[] = {
      {"centred",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}},
       {250, 575, 100, 50}},
      {"bottom-left pivot at centre",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}},
       {300, 600, 100, 50}},
      {"top-right corner, inset",
       {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}},
       {390, 930, 100, 50}},
      {"stretched full", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, parent},
      {"stretched with margins",
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -80}},
       {120, 240, 360, 720}},
      {"stretched across the top band",
       {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 100}},
       {100, 890, 400, 100}},
      {"bottom half", {{0, 0}, {1, 0.5f}, {0.5f, 0}, {0, 0}, {0, 0}}, {100, 200, 400, 400}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    ExpectRect(test.layout.Place(parent), test.expected);
  }
}

class CanvasLayoutTest : public support::UiTest {};

TEST_F(CanvasLayoutTest, TheScaleFollowsWidthAndHeightGeometricallyByTheMatch) {
  struct Case {
    glm::vec2 screen;
    float match;
    float expected;
  };
  // The design size is 1080 x 1920 and the scale is (width / 1080)^(1 - match) * (height /
  // 1920)^match. At 1080 x 1080 with match 0.5 that is the square root of 1 * 0.5625, or 0.75,
  // where a plain average would give about 0.78.
  const Case cases[] = {
      {{1080, 1920}, 0.5f, 1.0f},    {{540, 960}, 0.5f, 0.5f},      {{2160, 3840}, 0.0f, 2.0f},
      {{1080, 1080}, 0.0f, 1.0f},    {{1080, 1080}, 1.0f, 0.5625f}, {{1080, 1080}, 0.5f, 0.75f},
      {{1920, 1080}, 1.0f, 0.5625f}, {{1920, 1080}, 0.5f, 1.0f},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message()
                 << test.screen.x << "x" << test.screen.y << " match " << test.match);
    canvas.matchWidthOrHeight = test.match;
    EXPECT_NEAR(canvas.ScaleFactor(test.screen), test.expected, 1e-4f);
  }
}

TEST_F(CanvasLayoutTest, ElementsKeepTheirAnchorsAtEverySizeAndShape) {
  // A title band pinned to the top and a button 200 units above the bottom centre.
  engine::Object& title = AddElement("Title", root, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 300}});
  engine::Object& button =
      AddElement("Play", root, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 200}, {600, 200}});
  struct Case {
    glm::vec2 screen;
    ScreenRect title;
    ScreenRect button;
  };
  // Match 0.5: 540×960 scales by 0.5, 1080×1080 by 0.75, 1920×1080 by 1.
  const Case cases[] = {
      {{1080, 1920}, {0, 1620, 1080, 300}, {240, 200, 600, 200}},
      {{540, 960}, {0, 810, 540, 150}, {120, 100, 300, 100}},
      {{1080, 1080}, {0, 855, 1080, 225}, {315, 150, 450, 150}},
      {{1920, 1080}, {0, 780, 1920, 300}, {660, 200, 600, 200}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.screen.x << "x" << test.screen.y);
    // The same tree is laid out again for each size, so a result must not depend on the layout
    // before it. At 1080 x 1080 the title is 300 * 0.75 = 225 high and starts at 1080 - 225 = 855.
    canvas.Layout(test.screen);
    ExpectRect(title.GetComponent<engine::ui::RectTransform>()->ScreenRectPixels(), test.title);
    ExpectRect(button.GetComponent<engine::ui::RectTransform>()->ScreenRectPixels(), test.button);
  }
}

TEST_F(CanvasLayoutTest, ChildrenLayOutInsideTheirParentAndScaleWithIt) {
  engine::Object& panel = AddElement("Panel", root, Centred({0, 0}, {800, 1000}));
  engine::Object& close =
      AddElement("Close", panel, {{1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
  canvas.Layout(screen);
  // The panel's top right corner is at (940, 1460), and the child is centred on it, half outside:
  // nothing clips or pushes it back in.
  ExpectRect(close.GetComponent<engine::ui::RectTransform>()->ScreenRectPixels(),
             {890, 1410, 100, 100});

  // A pop-in at half scale shrinks the panel about its pivot and brings the child along.
  panel.GetComponent<engine::ui::RectTransform>()->scale = {0.5f, 0.5f};
  canvas.Layout(screen);
  ExpectRect(panel.GetComponent<engine::ui::RectTransform>()->ScreenRectPixels(),
             {340, 710, 400, 500});
  // The halved panel's corner moves to (740, 1210) and the child's 100 units become 50 pixels, so
  // it starts 25 below and left of that corner.
  ExpectRect(close.GetComponent<engine::ui::RectTransform>()->ScreenRectPixels(),
             {715, 1185, 50, 50});
}

TEST_F(CanvasLayoutTest, TheSafeAreaHoldsItsChildrenClearOfTheNotch) {
  engine::Object& safe = AddElement("Safe", root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  safe.AddComponent<engine::ui::SafeArea>();
  engine::Object& top = AddElement("Top", safe, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}});
  // With no safe area set yet, the element fills the whole screen, and the bar touches the top at
  // 1920.
  canvas.Layout(screen);
  ExpectRect(top.GetComponent<engine::ui::RectTransform>()->ScreenRectPixels(),
             {0, 1820, 1080, 100});

  // The area ends at y 60 + 1740 = 1800, so the bar drops to 1700. It keeps its height of 100,
  // since the safe area narrows the parent rectangle without changing the scale.
  canvas.SetSafeArea(ScreenRect{0, 60, 1080, 1740});
  canvas.Layout(screen);
  ExpectRect(safe.GetComponent<engine::ui::RectTransform>()->ScreenRectPixels(),
             {0, 60, 1080, 1740});
  ExpectRect(top.GetComponent<engine::ui::RectTransform>()->ScreenRectPixels(),
             {0, 1700, 1080, 100});
}

}  // namespace
