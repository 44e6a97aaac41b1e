/*
 * Checks how glyphs are packed into atlas pages, how atlases are cached by font and size, and how
 * the text drawn from them looks and measures. The first tests call the atlas and its cache
 * directly and need only a hidden window for the OpenGL context. The later ones go through the
 * render device of the shared fixture, either counting lit pixels or measuring lines. Expected
 * values depend on DejaVu Sans, so another font would change page counts, sizes and kerning.
 */
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/sdl/gl_fixture.h"
#include "engine/sdl/gl_glyph_atlas_cache.h"
#include "engine/sdl/gl_ttf_library.h"
#include "engine/sdl/glyph_atlas.h"
#include "engine/ui/font_metrics.h"
#include "support/case_name.h"
#include "support/log_capture.h"

namespace {

// An OpenGL context for the atlas pages, and the font.
class GlyphAtlasTest : public testing::Test {
 protected:
  // Declared first so that the context exists before any atlas makes a page. The atlases are
  // locals of the tests and therefore go before the library and the window.
  engine::SdlWindow window{gltest::HiddenWindow()};
  engine::TtfLibrary library;
  std::shared_ptr<const engine::Font> font = gltest::LoadDejaVuSans();
};

[[nodiscard]] bool Overlap(const engine::AtlasGlyph& a, const engine::AtlasGlyph& b) {
  // The ends are exclusive, so glyphs that merely touch do not overlap: one at x = 0 with width 10
  // and one at x = 10 fail the test 10 < 10.
  const glm::ivec2 aEnd = a.atlasPosition + a.size;
  const glm::ivec2 bEnd = b.atlasPosition + b.size;
  return a.atlasPosition.x < bEnd.x && b.atlasPosition.x < aEnd.x && a.atlasPosition.y < bEnd.y &&
         b.atlasPosition.y < aEnd.y;
}

// The size decides how much room the same characters need, and with it how many pages must result.
struct PackingCase {
  std::string name;
  int pixelSize;
  int expectedPages;
  friend void PrintTo(const PackingCase& packing, std::ostream* out) { *out << packing.name; }
};

class GlyphAtlasPackingTest : public GlyphAtlasTest,
                              public testing::WithParamInterface<PackingCase> {};

// Latin and Cyrillic: a couple of hundred glyphs, more than the first page holds at these sizes.
TEST_P(GlyphAtlasPackingTest, GrowsThenAddsPagesWithoutOverlap) {
  engine::GlyphAtlas atlas(library, font, GetParam().pixelSize);
  std::vector<char32_t> characters;
  // Starts after the space, which has no ink and would fail the size check below. These 94
  // characters and the 64 Cyrillic ones make 158 glyphs.
  for (char32_t character = U'!'; character <= U'~'; ++character)
    characters.push_back(character);
  for (char32_t character = 0x410; character <= 0x44F; ++character)
    characters.push_back(character);
  // Holds copies taken as each glyph was added, while the pages were still growing. Checking them
  // against the final pages shows that growth leaves earlier positions valid.
  std::vector<engine::AtlasGlyph> glyphs;
  for (const char32_t character : characters)
    glyphs.push_back(atlas.Glyph(character));

  EXPECT_EQ(atlas.PageCount(), GetParam().expectedPages);
  EXPECT_GT(atlas.PageSize(0), engine::GlyphAtlas::kMinPageSize);
  // A page grows to its largest before another starts.
  for (int page = 0; page + 1 < atlas.PageCount(); ++page)
    EXPECT_EQ(atlas.PageSize(page), engine::GlyphAtlas::kMaxPageSize);
  for (std::size_t index = 0; index < glyphs.size(); ++index) {
    const engine::AtlasGlyph& glyph = glyphs[index];
    ASSERT_GT(glyph.size.x, 0) << index;
    ASSERT_LT(glyph.page, atlas.PageCount());
    EXPECT_GE(glyph.atlasPosition.x, 0);
    EXPECT_GE(glyph.atlasPosition.y, 0);
    EXPECT_LE(glyph.atlasPosition.x + glyph.size.x, atlas.PageSize(glyph.page));
    EXPECT_LE(glyph.atlasPosition.y + glyph.size.y, atlas.PageSize(glyph.page));
    // Comparing only with earlier glyphs tests each pair once. Glyphs on different pages may share
    // coordinates, so those pairs are skipped.
    for (std::size_t other = 0; other < index; ++other) {
      if (glyphs[other].page != glyph.page) continue;
      EXPECT_FALSE(Overlap(glyph, glyphs[other])) << index << " and " << other;
    }
  }
  // Upload returns the number of pages it sent. The second call returns 0 because no glyph was
  // added in between.
  EXPECT_EQ(atlas.Upload(), atlas.PageCount());
  EXPECT_EQ(atlas.Upload(), 0);
  // Asked again, a glyph is where it was.
  EXPECT_EQ(atlas.Glyph(U'A').atlasPosition, glyphs[U'A' - U'!'].atlasPosition);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GlyphAtlasPackingTest,
                         testing::Values(PackingCase{"GrowsOnePage", 90, 1},
                                         PackingCase{"AddsPages", 260, 2}),
                         support::CaseName());

TEST_F(GlyphAtlasTest, PlacesInkFromThePenAndBaseline) {
  engine::GlyphAtlas atlas(library, font, 32);

  // These references are held while further glyphs are added, so the atlas must not move its
  // entries when it stores a new one.
  const engine::AtlasGlyph& letter = atlas.Glyph(U'A');
  const engine::AtlasGlyph& descender = atlas.Glyph(U'g');
  const engine::AtlasGlyph& blank = atlas.Glyph(U' ');

  EXPECT_TRUE(letter.provided);
  // A capital stands on the baseline and reaches about the cap height.
  EXPECT_EQ(letter.bearing.y, letter.size.y);
  EXPECT_NEAR(letter.size.y, 23, 1);
  // A descender reaches below it.
  EXPECT_LT(descender.bearing.y, descender.size.y);
  // A space takes no room on a page, yet its advance still has to move the pen.
  EXPECT_EQ(blank.size, glm::ivec2(0));
  EXPECT_GT(blank.advance, 0);
  EXPECT_GT(atlas.LineSkip(), atlas.Ascent());
  EXPECT_LT(atlas.Kerning(U'A', U'V'), 0);
}

TEST_F(GlyphAtlasTest, CharactersTheFontLacksGetTheMissingGlyphBox) {
  engine::GlyphAtlas atlas(library, font, 32);

  const engine::AtlasGlyph& missing = atlas.Glyph(U'\u4E2D');
  const engine::AtlasGlyph& alsoMissing = atlas.Glyph(U'\u6587');

  EXPECT_FALSE(missing.provided);
  EXPECT_GT(missing.size.x, 0);
  // Two different characters that the font lacks get a box of the same size, and a pair with such
  // a character has no kerning.
  EXPECT_EQ(missing.size, alsoMissing.size);
  EXPECT_EQ(atlas.Kerning(U'A', U'\u4E2D'), 0);
}

TEST_F(GlyphAtlasTest, AFontSdlTtfCannotReadThrows) {
  // Built outside the try block: constructing the Font must succeed with this data, so that the
  // exception comes from the atlas.
  const auto broken = std::make_shared<const engine::Font>(
      std::string("true") + std::string(60, 'x'), "broken.ttf");
  try {
    engine::GlyphAtlas atlas(library, broken, 32);
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    // rfind with position 0 matches only at the start, so this is a prefix test. The reason that
    // follows the colon is left open.
    EXPECT_EQ(std::string(error.what()).rfind("Cannot read font broken.ttf: ", 0), 0u)
        << error.what();
  }
}

TEST_F(GlyphAtlasTest, TheCacheKeepsAtlasesUsedThisFrameAndDropsTheLeastRecentlyUsed) {
  engine::GlGlyphAtlasCache cache(library);
  constexpr int kCount = static_cast<int>(engine::GlGlyphAtlasCache::kMaxAtlases);
  cache.BeginFrame();
  // Asks for two sizes more than the cache's limit within one frame. None may be dropped, since
  // pointers handed out this frame can still be in use for drawing.
  for (int size = 10; size < 10 + kCount + 2; ++size)
    ASSERT_NE(cache.Find(font, size), nullptr);
  // All of them may be drawn this frame.
  EXPECT_EQ(cache.Size(), engine::GlGlyphAtlasCache::kMaxAtlases + 2);

  cache.BeginFrame();
  // Size 10 was the oldest entry of the previous frame. Asking for it first makes it recent, so
  // the request for size 100 has to push out others. That size lies outside the first range as
  // long as kMaxAtlases is below 89.
  engine::GlyphAtlas* recent = cache.Find(font, 10);
  (void)cache.Find(font, 100);

  EXPECT_EQ(cache.Size(), engine::GlGlyphAtlasCache::kMaxAtlases);
  // The same pointer shows that the atlas was kept and not built again.
  EXPECT_EQ(cache.Find(font, 10), recent);
}

TEST_F(GlyphAtlasTest, TheCacheWarnsOnceAboutAnUnreadableFont) {
  const support::LogCapture log;
  engine::GlGlyphAtlasCache cache(library);
  const auto broken = std::make_shared<const engine::Font>(
      std::string("true") + std::string(60, 'x'), "broken.ttf");

  EXPECT_EQ(cache.Find(broken, 20), nullptr);
  // A different size of the same font: the failure is remembered for the font and not for each
  // size, so no second warning is logged.
  EXPECT_EQ(cache.Find(broken, 30), nullptr);

  const auto warnings = log.Texts(engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("Cannot read font broken.ttf: ", 0), 0u) << warnings[0];
  EXPECT_NE(warnings[0].find("; its text is not drawn"), std::string::npos) << warnings[0];
}

// Through the device: odd text draws what it can and never fails.
struct OddTextCase {
  // `hasInk` tells whether anything visible must appear, which includes the boxes drawn for
  // missing characters.
  std::string name;
  std::string text;
  bool hasInk;
  friend void PrintTo(const OddTextCase& odd, std::ostream* out) { *out << odd.name; }
};

class GlOddTextTest : public gltest::GlDeviceTest,
                      public testing::WithParamInterface<OddTextCase> {};

TEST_P(GlOddTextTest, DrawsWhatItCan) {
  AddText(GetParam().text, {0.5f, 0.5f}, {0.5f, 0.5f});

  const engine::Image image = Render();

  int lit = 0;
  // The text is centred in the 540x960 window, at (270, 480). The scanned area of 340 by 200
  // pixels lies evenly around that point.
  for (int y = 380; y < 580; ++y) {
    for (int x = 100; x < 440; ++x)
      lit += image.At(x, y).r > 100 ? 1 : 0;
  }
  EXPECT_EQ(lit > 0, GetParam().hasInk) << lit;
}

// The control-character text passes its length of 4, because a string made from the bare literal
// would end at the zero byte after the 'a'.
INSTANTIATE_TEST_SUITE_P(
    Texts, GlOddTextTest,
    testing::Values(OddTextCase{"Empty", "", false}, OddTextCase{"Blanks", " \t \n ", false},
                    OddTextCase{"MissingGlyphs", "\xE4\xB8\xAD\xE6\x96\x87", true},
                    OddTextCase{"BrokenUtf8", "\xFF\xC0\xAF\xE2\x82", true},
                    OddTextCase{"ControlCharacters", std::string("a\0b\x01", 4), true},
                    OddTextCase{"Emoji", "\xF0\x9F\x98\x80", true}),
    support::CaseName());

class GlTextMeasureTest : public gltest::GlDeviceTest {
 protected:
  // Asks the device directly, without drawing a frame. Both zero vectors only fill the command's
  // placement fields.
  [[nodiscard]] glm::vec2 Measure(const std::string& text, float pixelSize = 32.0f) {
    return device.MeasureText({text, glm::vec2(0.0f), glm::vec2(0.0f), pixelSize});
  }
};

TEST_F(GlTextMeasureTest, KerningPullsPairsTogether) {
  EXPECT_LT(Measure("AV").x, Measure("A").x + Measure("V").x);
}

// The interface wraps by the font's table, headless and in the window alike; what the window
// draws must be as wide as that, within the pixels the rasteriser's hinting moves a line.
TEST_F(GlTextMeasureTest, TheInterfacesTableMeasuresWhatIsDrawn) {
  struct Case {
    const char* text;
    float pixelSize;
  };
  const Case cases[] = {{"Level 7", 55.0f},
                        {"Tap the pair", 24.0f},
                        {"WAVE iiii", 32.0f},
                        {"Daily bonus: +50 coins", 22.0f},
                        {"Caf\xC3\xA9 \xE2\x80\xA6 1,250", 48.0f},
                        {"Play", 110.0f}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    const float drawn = Measure(test.text, test.pixelSize).x;
    const float table = engine::ui::FontMetrics::LineWidth(test.text, test.pixelSize);
    EXPECT_NEAR(drawn, table, std::max(2.0f, drawn * 0.02f));
  }
}

TEST_F(GlTextMeasureTest, SizesRoundToWholePixels) {
  // 31.6 and 32.4 both round to 32 and must measure exactly the same, while 33 is a size of its
  // own.
  EXPECT_EQ(Measure("Round", 31.6f), Measure("Round", 32.0f));
  EXPECT_EQ(Measure("Round", 32.4f), Measure("Round", 32.0f));
  EXPECT_NE(Measure("Round", 33.0f), Measure("Round", 32.0f));
}

TEST_F(GlTextMeasureTest, TextBeyondTheLargestAtlasIsStretched) {
  const glm::vec2 largest =
      Measure("Big", static_cast<float>(engine::GlOverlayPass::kMaxAtlasPixelSize));
  // Exact equality is intended. The text is measured at the largest atlas size and scaled by two,
  // whereas rasterising at the doubled size could round widths differently.
  EXPECT_EQ(Measure("Big", 2.0f * engine::GlOverlayPass::kMaxAtlasPixelSize), 2.0f * largest);
}

TEST_F(GlTextMeasureTest, AnEmptyStringIsOneEmptyLine) {
  EXPECT_EQ(Measure("").x, 0.0f);
  // An empty string has no width but keeps the height of a line, so a layout does not collapse
  // when a label is cleared.
  EXPECT_EQ(Measure("").y, Measure("x").y);
}

}  // namespace
