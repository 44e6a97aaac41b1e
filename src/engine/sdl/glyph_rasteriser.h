#pragma once

// One font opened by SDL_ttf at one whole pixel size: its line metrics, its kerning, and each
// character drawn alone into single-channel coverage cut to its ink. No OpenGL: the glyph atlas
// packs what this draws into its pages.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/assets/font.h"
#include "engine/sdl/gl_ttf_library.h"

namespace engine {

struct RasterisedGlyph {
  // The ink box from the pen position on the baseline: x of its left edge, and how far its top
  // edge is above the baseline. Pixels.
  glm::ivec2 bearing{0};
  // Zero for blanks such as spaces.
  glm::ivec2 size{0};
  int advance = 0;
  // False for characters the font lacks (they show its missing-glyph box).
  bool provided = false;
  // size.x * size.y values, rows from the top.
  std::vector<std::uint8_t> coverage;
};

class GlyphRasteriser {
 public:
  // How far, in pixel sizes, a line or a glyph may reach from the pen. Beyond that the font is
  // broken, not large: SDL_ttf would draw each of its glyphs into a surface of gigabytes.
  static constexpr int kMaxReach = 8;

  // Throws std::runtime_error "Cannot read font <name>: <reason>", also for a font whose lines
  // reach beyond kMaxReach. Keeps the font alive: SDL_ttf reads its bytes for as long as it is
  // open.
  GlyphRasteriser(const TtfLibrary& library, std::shared_ptr<const Font> font, int pixelSize);
  ~GlyphRasteriser();
  GlyphRasteriser(const GlyphRasteriser&) = delete;
  GlyphRasteriser& operator=(const GlyphRasteriser&) = delete;

  [[nodiscard]] const Font& GetFont() const { return *font; }
  [[nodiscard]] int PixelSize() const { return pixelSize; }
  // Pixels above the baseline that the font's tallest letters reach.
  [[nodiscard]] int Ascent() const { return ascent; }
  // Ascent plus the depth of descenders: the height of one line's box.
  [[nodiscard]] int LineHeight() const { return lineHeight; }
  // Baseline to baseline.
  [[nodiscard]] int LineSkip() const { return lineSkip; }

  // A glyph that reaches beyond kMaxReach keeps its advance and is not drawn.
  [[nodiscard]] RasterisedGlyph Rasterise(char32_t character) const;
  // Pixels to add to the pen between two characters; 0 where the font has no kerning pair.
  [[nodiscard]] int Kerning(char32_t previous, char32_t next) const;

 private:
  class Face;

  // kMaxReach in pixels.
  [[nodiscard]] int Reach() const;

  std::shared_ptr<const Font> font;
  int pixelSize;
  std::unique_ptr<Face> face;
  int ascent = 0;
  int lineHeight = 0;
  int lineSkip = 0;
  bool kerning = false;
};

}  // namespace engine
