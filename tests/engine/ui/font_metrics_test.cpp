/*
 * Checks text measuring without any canvas or drawing: single advances first, then whole lines
 * built from advances plus kerning, then byte strings that are not valid text. Advances are shares
 * of the font size, so a line's width is their sum times that size.
 */
#include "engine/ui/font_metrics.h"

#include <gtest/gtest.h>

namespace {

using engine::ui::FontMetrics;

constexpr float kUnitsPerEm = 2048.0f;

TEST(FontMetricsTest, AdvancesAreTheFontsOwn) {
  struct Case {
    char32_t character;
    float advance;
  };
  // DejaVu Sans's hmtx, in font units.
  const Case cases[] = {
      {U' ', 651 / kUnitsPerEm},
      {U'i', 569 / kUnitsPerEm},
      {U'W', 2025 / kUnitsPerEm},
      {U'0', 1303 / kUnitsPerEm},
      {U'\u00E9', 1260 / kUnitsPerEm},
      {U'\t', 4 * 651 / kUnitsPerEm},
      // Not in the table: the old estimate.
      {U'\u4E2D', FontMetrics::kFallbackAdvance},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.character));
    EXPECT_FLOAT_EQ(FontMetrics::Advance(test.character), test.advance);
  }
}

TEST(FontMetricsTest, LinesAreKernedAndScaledByTheFontSize) {
  EXPECT_LT(FontMetrics::Kerning(U'A', U'V'), 0.0f);
  EXPECT_EQ(FontMetrics::Kerning(U'o', U'o'), 0.0f);
  EXPECT_FLOAT_EQ(FontMetrics::LineWidth("AV", 20.0f),
                  20.0f * (FontMetrics::Advance(U'A') + FontMetrics::Advance(U'V') +
                           FontMetrics::Kerning(U'A', U'V')));
  EXPECT_FLOAT_EQ(FontMetrics::LineWidth("Wii", 40.0f),
                  2.0f * FontMetrics::LineWidth("Wii", 20.0f));
  // By advances alone the ratio is 2025 / 569, about 3.56, so a fixed width per character would
  // fail here.
  EXPECT_GT(FontMetrics::LineWidth("WWWW", 20.0f), 3.0f * FontMetrics::LineWidth("iiii", 20.0f));
  EXPECT_EQ(FontMetrics::LineWidth("", 20.0f), 0.0f);
}

TEST(FontMetricsTest, AnyBytesMeasure) {
  struct Case {
    const char* name;
    std::string_view text;
    float advances;  // as shares of the font size
  };
  // Bad bytes still take up room: a lone continuation byte measures as one U+FFFD, and a sequence
  // cut after two bytes as two, one for each byte. The last case gives its length explicitly,
  // since a plain literal would end at the NUL and leave that byte untested.
  const Case cases[] = {
      {"TwoByteSequence", "\xC3\xA9", FontMetrics::Advance(U'\u00E9')},
      {"ThreeByteSequence", "\xE2\x80\xA6", FontMetrics::Advance(U'\u2026')},
      {"LoneContinuationByte", "\x80", FontMetrics::Advance(U'\uFFFD')},
      {"CutSequence", "\xE2\x82", 2 * FontMetrics::Advance(U'\uFFFD')},
      {"CarriageReturnAndNul", std::string_view("\r\0", 2), 0.0f},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_FLOAT_EQ(FontMetrics::LineWidth(test.text, 10.0f), 10.0f * test.advances);
  }
}

}  // namespace
