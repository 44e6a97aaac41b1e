#include "engine/ui/text.h"

#include <string_view>

#include "engine/log/rich_text.h"

namespace engine::ui {

namespace {

float EstimatedWidth(std::string_view line, float fontSize) {
  std::size_t glyphs = 0;
  for (const char byte : line) {
    // UTF-8 continuation bytes belong to the glyph before.
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++glyphs;
  }
  return static_cast<float>(glyphs) * fontSize * Text::kAverageAdvance;
}

void WrapParagraph(std::string_view paragraph, float width, float fontSize,
                   std::vector<std::string>& lines) {
  std::string line;
  std::size_t start = 0;
  while (start <= paragraph.size()) {
    const std::size_t end = std::min(paragraph.find(' ', start), paragraph.size());
    const std::string_view word = paragraph.substr(start, end - start);
    std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
    if (!line.empty() && EstimatedWidth(candidate, fontSize) > width) {
      lines.push_back(std::move(line));
      candidate = std::string(word);
    }
    line = std::move(candidate);
    start = end + 1;
  }
  lines.push_back(std::move(line));
}

}  // namespace

void Text::Visit(FieldVisitor& visitor) {
  VisitField(visitor, "text", text);
  VisitField(visitor, "fontSize", fontSize);
  VisitField(visitor, "color", color);
  VisitField(visitor, "horizontal", horizontal);
  VisitField(visitor, "vertical", vertical);
  VisitField(visitor, "wrap", wrap);
}

std::vector<std::string> Text::Lines(float width) const {
  std::vector<std::string> lines;
  // Colour runs need the font's advances, which only the device has: until it draws them, the
  // tags are at least never shown as text.
  const std::string plain = StripRichText(text);
  std::string_view rest = plain;
  while (true) {
    const std::size_t newline = rest.find('\n');
    const std::string_view paragraph = rest.substr(0, newline);
    if (wrap) {
      WrapParagraph(paragraph, width, fontSize, lines);
    } else {
      lines.emplace_back(paragraph);
    }
    if (newline == std::string_view::npos) break;
    rest.remove_prefix(newline + 1);
  }
  return lines;
}

void Text::Draw(DrawList2D& list, const ScreenRect& rect, float pixelsPerUnit, float alpha) const {
  if (text.empty() || alpha <= 0.0f) return;
  std::string joined;
  for (const std::string& line : Lines(rect.width / pixelsPerUnit)) {
    if (!joined.empty()) joined += '\n';
    joined += line;
  }
  const float pivotX = horizontal == HorizontalAlignment::Left    ? 0.0f
                       : horizontal == HorizontalAlignment::Right ? 1.0f
                                                                  : 0.5f;
  const float pivotY = vertical == VerticalAlignment::Bottom ? 0.0f
                       : vertical == VerticalAlignment::Top  ? 1.0f
                                                             : 0.5f;
  glm::vec4 shade = color;
  shade.a *= alpha;
  list.DrawText({std::move(joined),
                 {rect.x + rect.width * pivotX, rect.y + rect.height * pivotY},
                 {pivotX, pivotY},
                 fontSize * pixelsPerUnit,
                 shade,
                 nullptr});
}

}  // namespace engine::ui
