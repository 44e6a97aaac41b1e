/*
 * Turns a text command into placed glyph quads by walking the same lines twice. The text is
 * decoded and split into lines, and a first walk at scale 1 only measures each line; the widest
 * line and the line count then give the box. A second walk starts each line at its own pen
 * position and emits the quads. Both walks ask the atlas for glyphs, so measuring already
 * rasterises the missing ones, and advances and kerning add up in whole atlas pixels before
 * scaling.
 */
#include "engine/sdl/gl_text_layout.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr int kSpacesPerTab = 4;

// The defaults describe a failed decode: U+FFFD with one byte consumed, so the caller moves on and
// tries again at the next byte.
struct Sequence {
  char32_t codePoint = kReplacement;
  std::size_t length = 1;
};

// Needs at < text.size(). The lead byte gives the length and the top bits, and each continuation
// byte adds six more. For E2 82 AC the value goes 0x2, 0x82, 0x20AC, with length 3.
Sequence DecodeOne(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t codePoint = 0;
  // The least value that needs this many bytes; C0 80 decodes to 0, below 0x80, and is refused as
  // overlong.
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    codePoint = lead & 0x1F;
    smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    codePoint = lead & 0x0F;
    smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    codePoint = lead & 0x07;
    smallest = 0x10000;
  } else {
    return {};
  }
  if (at + length > text.size()) return {};
  for (std::size_t next = 1; next < length; ++next) {
    const auto byte = static_cast<unsigned char>(text[at + next]);
    if ((byte & 0xC0) != 0x80) return {};
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode's end are not characters.
  if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    return {};
  return {codePoint, length};
}

struct Character {
  char32_t codePoint = 0;
  std::size_t source = 0;  // its first byte in the text
};

std::vector<std::vector<Character>> SplitLines(std::string_view text) {
  // Starting with one line means empty text still gives a line, and "a\n" gives two.
  std::vector<std::vector<Character>> lines(1);
  for (std::size_t at = 0; at < text.size();) {
    const Sequence sequence = DecodeOne(text, at);
    // Dropping NUL here leaves 0 free to mean "no previous character" in WalkLine.
    if (sequence.codePoint == U'\n') {
      lines.emplace_back();
    } else if (sequence.codePoint != U'\r' && sequence.codePoint != 0) {
      lines.back().push_back({sequence.codePoint, at});
    }
    at += sequence.length;
  }
  return lines;
}

// Walks one line with kerning and returns its pen advance in atlas pixels. With `glyphs` it also
// adds their quads, the pen starting at `start` on the baseline, in screen pixels.
int WalkLine(GlyphAtlas& atlas, const std::vector<Character>& line, glm::vec2 start, float scale,
             std::vector<LaidOutGlyph>* glyphs) {
  int pen = 0;
  char32_t previous = 0;
  for (const auto& [character, source] : line) {
    if (character == U'\t') {
      // A tab is a fixed step of four spaces, not a stop at a column, and no kerning is applied
      // across it.
      pen += atlas.Glyph(U' ').advance * kSpacesPerTab;
      previous = 0;
      continue;
    }
    const AtlasGlyph& glyph = atlas.Glyph(character);
    if (previous != 0) pen += atlas.Kerning(previous, character);
    previous = character;
    if (glyphs != nullptr && glyph.size.x > 0 && glyph.size.y > 0) {
      const glm::vec2 size = glm::vec2(glyph.size) * scale;
      // Screen y grows upwards here, so the bearing is added to the baseline and the rect starts
      // at its lower edge, top - size.y.
      const float left = start.x + static_cast<float>(pen + glyph.bearing.x) * scale;
      const float top = start.y + static_cast<float>(glyph.bearing.y) * scale;
      glyphs->push_back({{left, top - size.y, size.x, size.y},
                         glm::vec2(glyph.atlasPosition),
                         glm::vec2(glyph.atlasPosition + glyph.size),
                         glyph.page,
                         source});
    }
    pen += glyph.advance;
  }
  return pen;
}

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> codePoints;
  // Each step consumes at least one byte, so the byte count is an upper bound.
  codePoints.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Sequence sequence = DecodeOne(text, at);
    codePoints.push_back(sequence.codePoint);
    at += sequence.length;
  }
  return codePoints;
}

TextLayout LayOutText(GlyphAtlas& atlas, const TextCommand& text, float scale) {
  const auto lines = SplitLines(text.text);
  std::vector<int> widths;
  widths.reserve(lines.size());
  for (const auto& line : lines)
    widths.push_back(WalkLine(atlas, line, {}, 1.0f, nullptr));

  TextLayout layout;
  // The dereference relies on SplitLines returning at least one line.
  const int widest = *std::max_element(widths.begin(), widths.end());
  const int lineCount = static_cast<int>(lines.size());
  const int height = atlas.LineHeight() + (lineCount - 1) * atlas.LineSkip();
  layout.size = glm::vec2(static_cast<float>(widest), static_cast<float>(height)) * scale;
  // Whole pixels keep glyphs sharp: they are drawn texel for texel.
  const glm::vec2 boxMin = glm::round(text.position - text.pivot * layout.size);
  const float boxTop = boxMin.y + layout.size.y;
  for (int index = 0; index < lineCount; ++index) {
    const auto line = static_cast<std::size_t>(index);
    // The room left beside a narrower line, shared out by pivot.x: widths 100 and 60 at scale 1
    // with pivot 0.5 shift the shorter line by 20 pixels.
    const float slack = static_cast<float>(widest - widths[line]) * scale;
    const float ascent = static_cast<float>(atlas.Ascent() + index * atlas.LineSkip()) * scale;
    const glm::vec2 pen(boxMin.x + std::round(slack * text.pivot.x), boxTop - std::round(ascent));
    (void)WalkLine(atlas, lines[line], pen, scale, &layout.glyphs);
  }
  return layout;
}

}  // namespace engine
