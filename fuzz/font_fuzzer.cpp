// libFuzzer target over fonts. The input is a ".ttf" file as Resources hands it to
// Font::FromFile, which checks the header; engine::AssetError is the answer to a bad one. A font
// it takes is drawn as text first asks for it: a GlyphRasteriser opens it at two pixel sizes
// (std::runtime_error is the answer to a font that cannot be opened) and draws a few characters
// and the kerning between them. What it draws must hold as much coverage as its size says.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/assets/font.h"
#include "engine/scene/asset_error.h"
#include "engine/sdl/gl_ttf_library.h"
#include "engine/sdl/glyph_rasteriser.h"
#include "fuzz_support.h"

namespace {

// Text the game shows, then characters from further away: accented and Cyrillic letters, the
// replacement character, an emoji, the last code point, and 0, which fonts never map.
constexpr char32_t kCharacters[] = {
    U'T', U'a', U'p', U' ',      U'h',      U'l',      U'f',          U',',          U'0', U'9',
    U'A', U'B', U'C', U'\u00e9', U'\u0416', U'\uFFFD', U'\U0001F600', U'\U0010FFFF', U'\0'};
constexpr int kPixelSizes[] = {12, 48};

std::optional<engine::TtfLibrary> library;

void Draw(const engine::GlyphRasteriser& rasteriser) {
  char32_t previous = 0;
  for (const char32_t character : kCharacters) {
    (void)rasteriser.Kerning(previous, character);
    previous = character;
    const engine::RasterisedGlyph glyph = rasteriser.Rasterise(character);
    if (glyph.size.x < 0 || glyph.size.y < 0) fuzz::Fail("a glyph has a negative size");
    const std::size_t expected =
        static_cast<std::size_t>(glyph.size.x) * static_cast<std::size_t>(glyph.size.y);
    if (glyph.coverage.size() != expected) fuzz::Fail("a glyph's coverage does not match its size");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  library.emplace();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::shared_ptr<const engine::Font> font;
  try {
    font = engine::Font::FromFile(std::string(fuzz::AsText(data, size)), "Fuzz/Font.ttf");
  } catch (const engine::AssetError&) {
    // Bad input, told apart from a fault by its type.
    return 0;
  }
  for (const int pixelSize : kPixelSizes) {
    std::optional<engine::GlyphRasteriser> rasteriser;
    try {
      rasteriser.emplace(*library, font, pixelSize);
    } catch (const std::runtime_error&) {
      continue;
    }
    Draw(*rasteriser);
  }
  return 0;
}
