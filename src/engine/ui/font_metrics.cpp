/*
 * Measures a line of UTF-8 text from sorted tables of glyph advances and kerning pairs. LineWidth
 * decodes one code point at a time, adds its advance and the kerning with the character before,
 * and multiplies by the font size only at the end, so Advance and Kerning work in ems.
 */
#include "engine/ui/font_metrics.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace engine::ui {

namespace {

struct GlyphAdvance {
  char32_t character;
  int advance;  // font units
};

struct KerningPair {
  char32_t previous;
  char32_t next;
  int adjustment;  // font units
};

#include "engine/ui/font_metrics_table.inc"

constexpr char32_t kReplacement = 0xFFFD;
// As the desktop renderer draws a tab.
constexpr int kSpacesPerTab = 4;

// One code point from the front of `text`, which it consumes; a byte that starts no valid
// sequence is U+FFFD.
char32_t TakeCodePoint(std::string_view& text) {
  // The text must not be empty.
  const auto lead = static_cast<unsigned char>(text.front());
  // The lead byte's high bits give the sequence length; 0 marks a byte that cannot lead.
  const std::size_t length = lead < 0x80             ? 1
                             : (lead & 0xE0) == 0xC0 ? 2
                             : (lead & 0xF0) == 0xE0 ? 3
                             : (lead & 0xF8) == 0xF0 ? 4
                                                     : 0;
  if (length <= 1 || length > text.size()) {
    text.remove_prefix(1);
    return length == 1 ? lead : kReplacement;
  }
  // Keeps the lead's payload bits, then each following byte adds six: E2 82 AC gives 0x2, 0x82,
  // 0x20AC.
  char32_t codePoint = lead & (0x7F >> length);
  for (std::size_t next = 1; next < length; ++next) {
    const auto byte = static_cast<unsigned char>(text[next]);
    if ((byte & 0xC0) != 0x80) {
      // Drops only the lead, so the byte that broke the sequence is read again: C3 41 yields
      // U+FFFD, then A.
      text.remove_prefix(1);
      return kReplacement;
    }
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  text.remove_prefix(length);
  return codePoint;
}

float ToEm(int units) {
  return static_cast<float>(units) / static_cast<float>(kUnitsPerEm);
}

}  // namespace

float FontMetrics::Advance(char32_t character) {
  if (character == U'\t') return Advance(U' ') * kSpacesPerTab;
  // The binary search needs the table sorted by character; a missing one gets the fallback,
  // already in ems.
  const auto found = std::lower_bound(
      kAdvances.begin(), kAdvances.end(), character,
      [](const GlyphAdvance& glyph, char32_t wanted) { return glyph.character < wanted; });
  if (found == kAdvances.end() || found->character != character) return kFallbackAdvance;
  return ToEm(found->advance);
}

float FontMetrics::Kerning(char32_t previous, char32_t next) {
  const auto key = [](char32_t first, char32_t second) {
    // Packs the pair into one number that sorts by first, then second character, the order the
    // table must keep.
    return (static_cast<std::uint64_t>(first) << 32) | second;
  };
  const std::uint64_t wanted = key(previous, next);
  const auto found = std::lower_bound(kKerningPairs.begin(), kKerningPairs.end(), wanted,
                                      [&key](const KerningPair& pair, std::uint64_t value) {
                                        return key(pair.previous, pair.next) < value;
                                      });
  if (found == kKerningPairs.end() || key(found->previous, found->next) != wanted) return 0.0f;
  return ToEm(found->adjustment);
}

float FontMetrics::LineWidth(std::string_view line, float fontSize) {
  float width = 0.0f;
  char32_t previous = 0;
  while (!line.empty()) {
    const char32_t character = TakeCodePoint(line);
    // Skipped characters leave `previous` alone, so the neighbours on either side still kern.
    if (character == U'\r' || character == 0) continue;
    // The renderer does not kern across a tab.
    if (previous != 0 && character != U'\t') width += Kerning(previous, character);
    // Zero means nothing to kern against, so the character after a tab is not kerned either.
    previous = character == U'\t' ? 0 : character;
    width += Advance(character);
  }
  return width * fontSize;
}

}  // namespace engine::ui
