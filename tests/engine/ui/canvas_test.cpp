/*
 * Drives a UI canvas as a player would, with presses and releases at screen points, and checks
 * which element is hit, which listeners run and what is drawn. The fixture stacks a shade, a panel
 * and a button and lays them out before a test body starts. Tests that change the tree lay it out,
 * draw it or run a frame before they press again, because hits go by the rectangles of the latest
 * layout. Points are in pixels of the size last laid out, with y growing upwards.
 */
#include "engine/ui/canvas.h"

#include <variant>

#include <gtest/gtest.h>

#include "engine/loop/screen.h"
#include "engine/loop/synthetic_input.h"
#include "engine/render/draw_list_2d.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_fixture.h"

namespace {

using engine::Object;
using engine::ui::Button;
using engine::ui::CanvasGroup;
using engine::ui::Image;
using engine::ui::Toggle;

class CanvasTest : public support::UiTest {
 protected:
  // A shade over the whole screen with a panel and a button on it: the usual window.
  CanvasTest() {
    shade.AddComponent<Image>().catchesPointer = true;
    panel.AddComponent<Image>();
    button.AddComponent<Image>();
    play = &button.AddComponent<Button>();
    play->onClick.AddListener([this] { ++clicks; });
    // The member initialisers below have already built the objects when this body runs. Layout
    // comes last, so the elements have rectangles before the first hit test.
    canvas.Layout(screen);
  }

  // Members initialise in declaration order, and an element needs its parent to exist: shade, then
  // panel, then button must stay in this order.
  Object& shade = AddElement("Shade", root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  Object& panel = AddElement("Panel", shade, Centred({0, 0}, {800, 1000}));
  Object& button = AddElement("Play", panel, Centred({0, -300}, {400, 160}));
  Button* play = nullptr;
  int clicks = 0;
  // On the 1080 x 1920 screen the panel spans x 140 to 940 and y 460 to 1460, and the button's
  // centre is (540, 960 - 300) = (540, 660). The next point is on the panel but above the button,
  // and the last is outside the panel, over the shade.
  const glm::vec2 onButton{540, 660};
  const glm::vec2 onPanel{540, 1200};
  const glm::vec2 offPanel{100, 100};
};

TEST_F(CanvasTest, TheTopmostElementThatCatchesTakesThePress) {
  EXPECT_EQ(canvas.HitTest(onButton), &button);
  // The panel does not catch, so the shade under it does.
  EXPECT_EQ(canvas.HitTest(onPanel), &shade);
  EXPECT_EQ(canvas.HitTest(offPanel), &shade);

  shade.GetComponent<Image>()->catchesPointer = false;
  canvas.Layout(screen);
  // With the shade no longer catching, nothing lies under this point that takes a press, so the
  // hit is null rather than the root.
  EXPECT_EQ(canvas.HitTest(offPanel), nullptr);
}

TEST_F(CanvasTest, ALaterSiblingLiesOverAnEarlierOne) {
  // Same parent and same rectangle as the button, so only the order of adding can decide which of
  // the two is hit.
  Object& cover = AddElement("Cover", panel, Centred({0, -300}, {400, 160}));
  cover.AddComponent<Image>().catchesPointer = true;
  canvas.Layout(screen);
  EXPECT_EQ(canvas.HitTest(onButton), &cover);
}

TEST_F(CanvasTest, HiddenElementsAndGroupsThatLetPressesThroughAreSkipped) {
  button.SetActive(false);
  canvas.Layout(screen);
  EXPECT_EQ(canvas.HitTest(onButton), &shade);

  button.SetActive(true);
  // The object stays active and keeps its Image here. Disabling the Button component alone is
  // enough to let the press fall through, past the panel, to the shade.
  play->SetEnabled(false);
  canvas.Layout(screen);
  EXPECT_EQ(canvas.HitTest(onButton), &shade);

  play->SetEnabled(true);
  // The flag covers the whole subtree: the button inside the panel stops catching too, while the
  // shade, which is the group's parent, still does.
  panel.AddComponent<CanvasGroup>().blocksPointer = false;
  canvas.Layout(screen);
  EXPECT_EQ(canvas.HitTest(onButton), &shade);
  EXPECT_EQ(canvas.HitTest(onPanel), &shade);

  // A group that blocks catches over its own rectangle, a modal's way.
  panel.GetComponent<CanvasGroup>()->blocksPointer = true;
  canvas.Layout(screen);
  EXPECT_EQ(canvas.HitTest(onPanel), &panel);
  EXPECT_EQ(canvas.HitTest(onButton), &button);
}

TEST_F(CanvasTest, AClickIsAPressAndAReleaseOnTheSameButton) {
  EXPECT_TRUE(canvas.PointerDown(onButton));
  EXPECT_TRUE(play->IsPressed());
  canvas.PointerUp(onButton);
  EXPECT_FALSE(play->IsPressed());
  EXPECT_EQ(clicks, 1);

  // Dragged off before letting go: no click.
  EXPECT_TRUE(canvas.PointerDown(onButton));
  canvas.PointerUp(offPanel);
  EXPECT_FALSE(play->IsPressed());
  EXPECT_EQ(clicks, 1);

  EXPECT_FALSE(canvas.PointerDown({100, 100}) && canvas.HitTest({100, 100}) == &button);
}

TEST_F(CanvasTest, AGroupThatIsNotInteractableCatchesButDoesNotClick) {
  panel.AddComponent<CanvasGroup>().interactable = false;
  canvas.Layout(screen);
  // The press still counts as taken, so it does not leak to whatever lies behind the window, yet
  // the button neither enters its pressed state nor reports a click.
  EXPECT_TRUE(canvas.PointerDown(onButton));
  EXPECT_FALSE(play->IsPressed());
  canvas.PointerUp(onButton);
  EXPECT_EQ(clicks, 0);
}

TEST_F(CanvasTest, AButtonDestroyedWhileHeldIsForgotten) {
  EXPECT_TRUE(canvas.PointerDown(onButton));
  world.Destroy(button);
  // The release comes after a frame and a new layout, at the spot where the button was. The canvas
  // must not reach the destroyed object through what it kept from the press; the test itself no
  // longer touches button or play from here on.
  headless.RunFrames(1);
  canvas.Layout(screen);
  canvas.PointerUp(onButton);
  EXPECT_EQ(clicks, 0);
}

TEST_F(CanvasTest, TheEnginesPointerPressesTheButtonsHeadless) {
  // The headless screen is 540 x 960: the button's centre is at half the design's pixels.
  engine::SyntheticInput input(headless.engine);
  input.PointerDown(0.0, onButton * 0.5f);
  headless.RunFrames(1);
  EXPECT_TRUE(canvas.TookPressThisFrame());
  EXPECT_TRUE(play->IsPressed());
  input.PointerUp(input.Now(), onButton * 0.5f);
  headless.RunFrames(1);
  EXPECT_EQ(clicks, 1);

  // Now no element at the panel's outside catches, so the tap is left over for the game. The tap
  // on the button is still taken, and its press and release both land within one frame, which
  // brings the count to 2.
  shade.GetComponent<Image>()->catchesPointer = false;
  input.Tap(input.Now(), offPanel * 0.5f);
  headless.RunFrames(1);
  EXPECT_FALSE(canvas.TookPressThisFrame());
  input.Tap(input.Now(), onButton * 0.5f);
  headless.RunFrames(1);
  EXPECT_TRUE(canvas.TookPressThisFrame());
  EXPECT_EQ(clicks, 2);
}

TEST_F(CanvasTest, AToggleFlipsOnClickAndTellsItsListeners) {
  Object& sound = AddElement("Sound", panel, Centred({0, 200}, {200, 100}));
  Toggle& toggle = sound.AddComponent<Toggle>();
  Object& mark = AddElement("Mark", sound, Centred({0, 0}, {50, 50}));
  toggle.checkMark = &mark;
  std::vector<bool> values;
  toggle.onValueChanged.AddListener([&values](bool value) { values.push_back(value); });
  headless.RunFrames(1);
  EXPECT_FALSE(mark.IsActiveSelf());
  // The frame above ran at the headless size of 540 x 960. Laying out again at full size makes the
  // presses below land on the toggle, whose centre is (540, 960 + 200) = (540, 1160).
  canvas.Layout(screen);

  for (int click = 0; click < 2; ++click) {
    EXPECT_TRUE(canvas.PointerDown({540, 1160}));
    canvas.PointerUp({540, 1160});
  }
  // Two clicks have already turned it on and off again. Setting the value it already has must not
  // call the listeners, so the list keeps two entries.
  toggle.SetIsOn(false);
  EXPECT_EQ(values, (std::vector<bool>{true, false}));
  EXPECT_FALSE(mark.IsActiveSelf());
}

TEST_F(CanvasTest, PaintsParentsBeforeChildrenFadedByTheirGroupAndPressedWhileHeld) {
  button.AddComponent<engine::ui::Text>().text = "Play";
  panel.AddComponent<CanvasGroup>().alpha = 0.5f;
  engine::Screen shape;
  shape.Resize(540, 960);
  engine::DrawList2D list;
  canvas.Draw2D(list, shape);
  // The order is shade, panel, button, then the button's label. The count is asserted fatally
  // because the indexed reads below need all four commands.
  ASSERT_EQ(list.Commands().size(), 4U);
  const auto& shadeRect = std::get<engine::RectCommand>(list.Commands()[0]);
  EXPECT_EQ(shadeRect.rect, (engine::ScreenRect{0, 0, 540, 960}));
  EXPECT_FLOAT_EQ(std::get<engine::RectCommand>(list.Commands()[1]).color.a, 0.5f);
  const auto& label = std::get<engine::TextCommand>(list.Commands()[3]);
  EXPECT_EQ(label.text, "Play");
  // Drawn at 540 x 960, where the canvas scale is 0.5, so a text size of 48 units comes out as 24
  // pixels.
  EXPECT_FLOAT_EQ(label.pixelSize, 24.0f);
  EXPECT_FLOAT_EQ(label.color.a, 0.5f);

  // No Layout call comes first: the draw above laid the canvas out for 540 x 960, so the button's
  // centre is now at (270, 330).
  canvas.PointerDown({270, 330});
  list.Clear();
  canvas.Draw2D(list, shape);
  EXPECT_FLOAT_EQ(std::get<engine::RectCommand>(list.Commands()[2]).color.r, play->pressedTint.r);
}

TEST_F(CanvasTest, ATemplateInJsonBuildsTheElements) {
  const auto parsed = engine::Template::Parse(R"({
    "name": "Window",
    "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
    "children": [{
      "name": "Bar",
      "components": [
        {"type": "RectTransform", "sizeDelta": [600, 40]},
        {"type": "Image", "imageType": "Filled", "fillAmount": 0.25, "color": [0.2, 0.8, 0.4, 1]}
      ]
    }]
  })",
                                              "Test/Window", {});
  Object& window = world.Instantiate(*parsed, &root);
  canvas.Layout(screen);
  const Image* bar = window.Find("Bar")->GetComponent<Image>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->type, engine::ui::ImageType::Filled);
  engine::DrawList2D list;
  // Draws straight into a given rectangle with no picture, which yields a plain rectangle command
  // instead of a sprite. A fill of 0.25 keeps 600 * 0.25 = 150 pixels of the width, from the left
  // edge.
  bar->Draw(list, {240, 940, 600, 40}, glm::vec4(1.0f), nullptr, 1.0f);
  EXPECT_EQ(std::get<engine::RectCommand>(list.Commands()[0]).rect,
            (engine::ScreenRect{240, 940, 150, 40}));
}

}  // namespace
