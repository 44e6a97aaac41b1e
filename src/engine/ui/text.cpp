/*
 * Lays out and draws labels with rich-text tags. The tags are taken out first, and line breaking
 * works on byte offsets into the plain text that remains. Lines returns those ranges as separate
 * strings, while Draw writes the breaks back into the joined text and sends it as one item with
 * colour and weight spans. Both go through BreakLines, so they follow the same wrapping rules.
 * Replacing a space by a newline keeps the length, which is what keeps the span offsets valid.
 */
#include "engine/ui/text.h"

#include <string_view>

#include "engine/log/rich_text.h"
#include "engine/ui/font_metrics.h"

namespace engine::ui {

namespace {

// Half-open byte range: `end` is the separator's offset or the end of the text, so the separator
// is not part of the line.
struct LineRange {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Breaks a paragraph at the space before each word that would overflow `width`; a word wider
// than the width has a line of its own.
void WrapParagraph(std::string_view text, LineRange paragraph, float width, float fontSize,
                   std::vector<LineRange>& lines) {
  std::size_t lineBegin = paragraph.begin;
  // No break is possible until a first word has been passed, which is why an overlong first word
  // is kept whole.
  std::size_t breakAt = std::string_view::npos;
  std::size_t wordBegin = paragraph.begin;
  while (true) {
    const std::size_t wordEnd = std::min(text.find(' ', wordBegin), paragraph.end);
    // Measures the whole line so far, not a sum of words, so spaces and kerning count. If "aa bb"
    // fits but "aa bb cc" doesn't, the ranges are 0 to 5 and 6 to 8.
    const std::string_view candidate = text.substr(lineBegin, wordEnd - lineBegin);
    if (breakAt != std::string_view::npos && FontMetrics::LineWidth(candidate, fontSize) > width) {
      lines.push_back({lineBegin, breakAt});
      lineBegin = breakAt + 1;
    }
    if (wordEnd == paragraph.end) break;
    breakAt = wordEnd;
    wordBegin = wordEnd + 1;
  }
  lines.push_back({lineBegin, paragraph.end});
}

// Each line ends at a '\n' or a breaking space of `plain`, or at its end: one byte apart, so a
// line's text keeps the byte offsets it has in `plain`.
std::vector<LineRange> BreakLines(std::string_view plain, float width, float fontSize, bool wrap) {
  std::vector<LineRange> lines;
  std::size_t begin = 0;
  while (true) {
    // A failed find gives npos, which the minimum turns into the end of the text. Empty text still
    // yields one empty line, and so does whatever follows a trailing newline.
    const std::size_t end = std::min(plain.find('\n', begin), plain.size());
    if (wrap) {
      WrapParagraph(plain, {begin, end}, width, fontSize, lines);
    } else {
      lines.push_back({begin, end});
    }
    if (end == plain.size()) break;
    begin = end + 1;
  }
  return lines;
}

std::string JoinRuns(const std::vector<RichTextRun>& runs) {
  std::string plain;
  for (const RichTextRun& run : runs)
    plain += run.text;
  return plain;
}

// Spans only when a run is styled: plain labels stay one colour.
std::vector<TextSpan> Spans(const std::vector<RichTextRun>& runs, const glm::vec4& base) {
  std::vector<TextSpan> spans;
  bool styled = false;
  std::size_t begin = 0;
  for (const RichTextRun& run : runs) {
    // Offsets count bytes of the joined text without tags, the same string JoinRuns builds from
    // these runs.
    TextSpan span{.begin = begin, .color = base, .bold = run.bold};
    if (run.colour) {
      const auto& [red, green, blue, opacity] = *run.colour;
      span.color = glm::vec4(red, green, blue, opacity) / 255.0f;
      // A tag replaces the colour but still fades with the label: opacity 128 under a base alpha
      // of 0.5 comes to about 0.25.
      span.color.a *= base.a;
    }
    styled = styled || run.colour.has_value() || run.bold;
    spans.push_back(span);
    begin += run.text.size();
  }
  if (!styled) spans.clear();
  return spans;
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

// `width` matters only when wrapping is on; otherwise lines end at newlines alone.
std::vector<std::string> Text::Lines(float width) const {
  const std::string plain = StripRichText(text);
  std::vector<std::string> lines;
  for (const LineRange& line : BreakLines(plain, width, fontSize, wrap))
    lines.push_back(plain.substr(line.begin, line.end - line.begin));
  return lines;
}

void Text::Draw(DrawList2D& list, const ScreenRect& rect, float pixelsPerUnit, float alpha) const {
  if (text.empty() || alpha <= 0.0f) return;
  const std::vector<RichTextRun> runs = SplitRichText(text);
  std::string joined = JoinRuns(runs);
  // The width is converted to canvas units to match fontSize: 300 pixels at scale 2 wrap at 150
  // units. `pixelsPerUnit` must not be zero. The ranges are offsets, so editing the string inside
  // the loop leaves them valid.
  for (const LineRange& line : BreakLines(joined, rect.width / pixelsPerUnit, fontSize, wrap)) {
    // The last line ends at the text's end, where there is no byte to replace.
    if (line.end < joined.size()) joined[line.end] = '\n';
  }
  // One share serves twice, as the point in the rectangle and as the text's own pivot. Right
  // alignment in a rectangle at x 10 and 200 wide pins the text's right edge to 210.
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
                 nullptr,
                 Spans(runs, shade)});
}

}  // namespace engine::ui
