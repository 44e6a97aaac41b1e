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
    EXPECT_FLOAT_EQ(command.pixelSize, 24.0f);
  }
}

}  // namespace
