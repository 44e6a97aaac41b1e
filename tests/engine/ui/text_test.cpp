/*
 * Checks how a label breaks, places and colours its text, by running tables of cases through
 * Lines, or through Draw and the TextCommand it leaves in a draw list. The expected breaks depend
 * on real glyph widths, so they hold only for the font and size the cases assume. No window or
 * world is needed: a Text and a DrawList2D on the stack are enough.
 */
#include "engine/ui/text.h"

#include <variant>

#include <gtest/gtest.h>

namespace {

using engine::ui::HorizontalAlignment;
using engine::ui::Text;
using engine::ui::VerticalAlignment;

TEST(TextTest, WrappingBreaksBetweenWordsAtTheWidth) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  // Font size 20, by DejaVu Sans's advances: "i" is 5.6 units wide, "W" 19.8.
  const Case cases[] = {
      {"Level complete", 1000, {"Level complete"}},
      {"Level complete", 100, {"Level", "complete"}},
      {"Tap the pair", 80, {"Tap the", "pair"}},
      {"Unbreakableword", 10, {"Unbreakableword"}},
      {"One\nTwo three", 60, {"One", "Two", "three"}},
      {"<color=#ffcc00>250</color> coins", 50, {"250", "coins"}},
      {"<b>List<int></b>", 1000, {"List<int>"}},
      // Narrow and wide letters: an even estimate would break the first and not the second.
      {"iiiiiiii iiiiiiii", 100, {"iiiiiiii iiiiiiii"}},
      {"WWWW WWWW", 100, {"WWWW", "WWWW"}},
      {"Tap the pair", 73.5f, {"Tap the", "pair"}},
      {"Tap the pair", 72.5f, {"Tap", "the", "pair"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    Text text;
    text.text = test.text;
    text.fontSize = 20;
    text.wrap = true;
    EXPECT_EQ(text.Lines(test.width), test.lines);
  }
}

TEST(TextTest, AlignmentPicksThePointOfTheRectangleAndThePivot) {
  struct Case {
    HorizontalAlignment horizontal;
    VerticalAlignment vertical;
    glm::vec2 position;
    glm::vec2 pivot;
  };
  // Y grows upwards here: the rectangle starts at (100, 200) and is 200 by 100, so its top left is
  // (100, 300) and its bottom right (300, 200). The pivot names the same corner of the text, with
  // 1 as its top.
  const Case cases[] = {
      {HorizontalAlignment::Left, VerticalAlignment::Top, {100, 300}, {0, 1}},
      {HorizontalAlignment::Center, VerticalAlignment::Middle, {200, 250}, {0.5f, 0.5f}},
      {HorizontalAlignment::Right, VerticalAlignment::Bottom, {300, 200}, {1, 0}},
  };
  for (const Case& test : cases) {
    Text text;
    text.text = "7";
    text.horizontal = test.horizontal;
    text.vertical = test.vertical;
    engine::DrawList2D list;
    text.Draw(list, {100, 200, 200, 100}, 0.5f, 1.0f);
    const auto& command = std::get<engine::TextCommand>(list.Commands()[0]);
    EXPECT_EQ(command.position, test.position);
    EXPECT_EQ(command.pivot, test.pivot);
    // The font size is left at its default, so this pins that default multiplied by the scale of
    // 0.5 given to Draw.
    EXPECT_FLOAT_EQ(command.pixelSize, 24.0f);
  }
}

TEST(TextTest, ColourRunsBecomeSpansOfTheDrawnTextAndWrapAcrossThem) {
  const glm::vec4 ink{0.2f, 0.2f, 0.3f, 1.0f};
  const glm::vec4 red{1.0f, 0.0f, 0.0f, 1.0f};
  struct Span {
    // Byte offset into the drawn text, with tags removed; a span runs to the beginning of the
    // next.
    std::size_t begin;
    glm::vec4 color;
    bool bold;
  };
  struct Case {
    const char* text;
    float width;  // units at font size 20
    const char* drawn;
    std::vector<Span> spans;
  };
  // Text without tags gives no spans at all. In the wrapped case the newline replaces a space, one
  // byte for one, so "twelve" still begins at 5 and the ink after "pairs" at 17.
  const Case cases[] = {
      {"Plain words", 1000, "Plain words", {}},
      {"<color=#FF0000>250</color> coins", 1000, "250 coins", {{0, red, false}, {3, ink, false}}},
      // The break falls inside the red run; the spans keep their bytes.
      {"Find <color=red>twelve pairs</color> now",
       120,
       "Find twelve\npairs now",
       {{0, ink, false}, {5, red, false}, {17, ink, false}}},
      {"<b>Bold</b>\nline", 1000, "Bold\nline", {{0, ink, true}, {4, ink, false}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    Text text;
    text.text = test.text;
    text.fontSize = 20;
    text.color = ink;
    text.wrap = true;
    engine::DrawList2D list;
    text.Draw(list, {0, 0, test.width, 100}, 1.0f, 1.0f);
    const auto& command = std::get<engine::TextCommand>(list.Commands()[0]);
    EXPECT_EQ(command.text, test.drawn);
    // Stops here on a wrong count, since the loop indexes both lists by the expected size.
    ASSERT_EQ(command.spans.size(), test.spans.size());
    for (std::size_t index = 0; index < test.spans.size(); ++index) {
      EXPECT_EQ(command.spans[index].begin, test.spans[index].begin);
      EXPECT_EQ(command.spans[index].color, test.spans[index].color);
      EXPECT_EQ(command.spans[index].bold, test.spans[index].bold);
    }
  }
}

TEST(TextTest, AFadedLabelFadesItsColourRunsToo) {
  Text text;
  text.text = "<color=#00FF0080>go</color>";
  text.color = {1.0f, 1.0f, 1.0f, 0.5f};
  engine::DrawList2D list;
  text.Draw(list, {0, 0, 500, 100}, 1.0f, 0.5f);
  const auto& command = std::get<engine::TextCommand>(list.Commands()[0]);
  ASSERT_EQ(command.spans.size(), 1u);
  // The run's own alpha, hex 80 or 128 of 255, is multiplied by the label's 0.5 and by the 0.5
  // given to Draw, hence the 0.25.
  EXPECT_FLOAT_EQ(command.spans[0].color.a, 128.0f / 255.0f * 0.25f);
  EXPECT_FLOAT_EQ(command.color.a, 0.25f);
}

}  // namespace
