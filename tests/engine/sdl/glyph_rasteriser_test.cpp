#include "engine/sdl/glyph_rasteriser.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/sdl/gl_fixture.h"
#include "engine/sdl/gl_ttf_library.h"
#include "support/case_name.h"

namespace {

using testing::StartsWith;
using testing::ThrowsMessage;

// A private-use character: DejaVu Sans draws its missing-glyph box, glyph 0, for it.
constexpr char32_t kUnmapped = U'\uE000';

std::uint32_t BigEndian(const std::string& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int index = 0; index < width; ++index)
    value =
        (value << 8) | static_cast<std::uint8_t>(bytes.at(at + static_cast<std::size_t>(index)));
  return value;
}

struct Patch {
  std::string_view table;
  // Bytes into the table.
  std::size_t offset;
  std::uint16_t value;
};

// DejaVu Sans with big-endian 16-bit values of its tables changed, as a broken file has them.
std::shared_ptr<const engine::Font> BrokenDejaVu(const std::vector<Patch>& patches) {
  std::string bytes = gltest::LoadDejaVuSans()->Bytes();
  const std::uint32_t tables = BigEndian(bytes, 4, 2);
  for (const Patch& patch : patches) {
    for (std::uint32_t index = 0; index < tables; ++index) {
      const std::size_t record = 12 + 16 * static_cast<std::size_t>(index);
      if (bytes.compare(record, 4, patch.table) != 0) continue;
      const std::size_t at = BigEndian(bytes, record + 8, 4) + patch.offset;
      bytes.at(at) = static_cast<char>(patch.value >> 8);
      bytes.at(at + 1) = static_cast<char>(patch.value & 0xFF);
    }
  }
  return std::make_shared<const engine::Font>(std::move(bytes), "Broken.ttf");
}

class GlyphRasteriserTest : public testing::Test {
 protected:
  engine::TtfLibrary library;
};

TEST_F(GlyphRasteriserTest, DrawsEachGlyphCutToItsInk) {
  const engine::GlyphRasteriser rasteriser(library, gltest::LoadDejaVuSans(), 48);
  const engine::RasterisedGlyph letter = rasteriser.Rasterise(U'A');
  ASSERT_GT(letter.size.x, 0);
  ASSERT_GT(letter.size.y, 0);
  ASSERT_EQ(letter.coverage.size(), static_cast<std::size_t>(letter.size.x * letter.size.y));
  const auto at = [&letter](int x, int y) {
    return letter.coverage[static_cast<std::size_t>(y * letter.size.x + x)];
  };
  int top = 0;
  int bottom = 0;
  int left = 0;
  int right = 0;
  for (int x = 0; x < letter.size.x; ++x) {
    top += at(x, 0);
    bottom += at(x, letter.size.y - 1);
  }
  for (int y = 0; y < letter.size.y; ++y) {
    left += at(0, y);
    right += at(letter.size.x - 1, y);
  }
  // Ink on every edge: the box is cut to it.
  EXPECT_GT(top, 0);
  EXPECT_GT(bottom, 0);
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);

  const engine::RasterisedGlyph space = rasteriser.Rasterise(U' ');
  EXPECT_EQ(space.size, glm::ivec2(0));
  EXPECT_GT(space.advance, 0);
  EXPECT_FALSE(rasteriser.Rasterise(kUnmapped).provided);
}

struct BrokenLines {
  const char* name;
  std::vector<Patch> patches;

  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const BrokenLines& testCase, std::ostream* out) { *out << testCase.name; }
};

class GlyphRasteriserBrokenLinesTest : public GlyphRasteriserTest,
                                       public testing::WithParamInterface<BrokenLines> {};

// Every glyph of such a font would be drawn into a surface as tall as its lines: 14,000 pixels
// and a second each, in the font the fuzzer found.
TEST_P(GlyphRasteriserBrokenLinesTest, RefusesAFontWhoseLinesAreOutOfAllProportion) {
  const auto font = BrokenDejaVu(GetParam().patches);
  EXPECT_THAT(
      [&] { (void)engine::GlyphRasteriser(library, font, 48); },
      ThrowsMessage<std::runtime_error>(StartsWith("Cannot read font Broken.ttf: its lines are ")));
}

// hhea: the ascender at byte 4, the descender at 6, in units of which DejaVu has 2048 an em.
INSTANTIATE_TEST_SUITE_P(
    Fonts, GlyphRasteriserBrokenLinesTest,
    testing::Values(BrokenLines{"TallLines", {{"hhea", 4, 32000}, {"hhea", 6, 0x8300}}},
                    BrokenLines{"NegativeHeight", {{"hhea", 4, 100}, {"hhea", 6, 30000}}}),
    support::CaseName());

TEST_F(GlyphRasteriserTest, AGlyphThatReachesFarFromThePenIsNotDrawn) {
  // hmtx starts with glyph 0's advance: the missing-glyph box becomes 32 ems wide.
  const engine::GlyphRasteriser rasteriser(library, BrokenDejaVu({{"hmtx", 0, 65535}}), 48);
  const engine::RasterisedGlyph glyph = rasteriser.Rasterise(kUnmapped);
  EXPECT_EQ(glyph.size, glm::ivec2(0));
  EXPECT_TRUE(glyph.coverage.empty());
  EXPECT_GT(glyph.advance, engine::GlyphRasteriser::kMaxReach * 48);
  // The font's other glyphs are drawn as ever.
  EXPECT_GT(rasteriser.Rasterise(U'A').size.x, 0);
}

}  // namespace
