/*
 * Opens a font from memory with SDL_ttf and cuts single characters into tight alpha masks. The
 * constructor reads the line metrics and refuses fonts whose lines are out of range. Rasterise
 * checks a glyph's metrics, renders it to a surface, finds the box of non-zero alpha and copies
 * that out, turning the box's place in the surface into a bearing from the pen. The open face
 * reads the Font's bytes in place; members are destroyed in reverse order, so the face closes
 * before the font is released.
 */
#include "engine/sdl/glyph_rasteriser.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <stdexcept>

#include <SDL2/SDL_ttf.h>
#include <fmt/core.h>
#include <glm/common.hpp>

namespace engine {

namespace {

struct SurfaceCloser {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePointer = std::unique_ptr<SDL_Surface, SurfaceCloser>;

// What SDL_ttf gives, in a layout we can read pixel by pixel.
SurfacePointer FourBytesPerPixel(SurfacePointer surface) {
  // Null passes through, since a blank has no surface; a failed conversion also ends as null, and
  // Rasterise then draws nothing.
  if (surface == nullptr || surface->format->BytesPerPixel == 4) return surface;
  return SurfacePointer(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

// In Rasterise the lock is declared after the surface pointer, so it is released before the
// surface is freed.
class SurfaceLock {
 public:
  explicit SurfaceLock(SDL_Surface& surface) : surface(surface) {
    if (SDL_MUSTLOCK(&surface)) SDL_LockSurface(&surface);
  }
  ~SurfaceLock() {
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
  }
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;

 private:
  SDL_Surface& surface;
};

// Needs four bytes per pixel and a position inside the surface. Rows are stepped by pitch, which
// may exceed the width in bytes, and the mask and shift come from the format, so the channel order
// does not matter.
std::uint8_t AlphaAt(const SDL_Surface& surface, int x, int y) {
  const auto* row = static_cast<const std::uint8_t*>(surface.pixels) +
                    static_cast<std::ptrdiff_t>(y) * surface.pitch;
  std::uint32_t pixel = 0;
  std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof(pixel));
  return static_cast<std::uint8_t>((pixel & surface.format->Amask) >> surface.format->Ashift);
}

struct InkBox {
  // The corners start inverted, so the first ink pixel sets both of them and Empty holds until
  // then.
  glm::ivec2 min{INT_MAX};
  glm::ivec2 max{INT_MIN};  // inclusive

  [[nodiscard]] bool Empty() const { return max.x < min.x; }
  // Both corners are inclusive, hence the + 1: columns 3 to 7 are 5 wide.
  [[nodiscard]] glm::ivec2 Size() const { return Empty() ? glm::ivec2(0) : max - min + 1; }
};

InkBox FindInk(const SDL_Surface& surface) {
  InkBox box;
  for (int y = 0; y < surface.h; ++y) {
    for (int x = 0; x < surface.w; ++x) {
      if (AlphaAt(surface, x, y) == 0) continue;
      box.min = glm::min(box.min, glm::ivec2(x, y));
      box.max = glm::max(box.max, glm::ivec2(x, y));
    }
  }
  return box;
}

// The ink's alpha, rows from the top.
std::vector<std::uint8_t> CopyInk(const SDL_Surface& surface, const InkBox& ink) {
  const glm::ivec2 size = ink.Size();
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(size.x) *
                                     static_cast<std::size_t>(size.y));
  for (int row = 0; row < size.y; ++row) {
    for (int column = 0; column < size.x; ++column) {
      coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(size.x) +
               static_cast<std::size_t>(column)] =
          AlphaAt(surface, ink.min.x + column, ink.min.y + row);
    }
  }
  return coverage;
}

}  // namespace

class GlyphRasteriser::Face {
 public:
  explicit Face(TTF_Font* font) : font(font) {}
  ~Face() { TTF_CloseFont(font); }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  [[nodiscard]] TTF_Font* Get() const { return font; }

 private:
  TTF_Font* font;
};

GlyphRasteriser::GlyphRasteriser(const TtfLibrary& /*library*/, std::shared_ptr<const Font> font,
                                 int pixelSize)
    : font(std::move(font)), pixelSize(std::max(pixelSize, 1)) {
  // The parameter of the same name has been moved from, so the member must be named through this.
  const std::string& bytes = this->font->Bytes();
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // SDL_ttf closes the source itself, also when it fails; at 72 dpi points are pixels.
  TTF_Font* opened = source != nullptr ? TTF_OpenFontRW(source, 1, this->pixelSize) : nullptr;
  if (opened == nullptr) {
    throw std::runtime_error(
        fmt::format("Cannot read font {}: {}", this->font->Name(), TTF_GetError()));
  }
  // Owned before the checks below, so that a throw from them still closes the font.
  face = std::make_unique<Face>(opened);
  ascent = TTF_FontAscent(opened);
  lineHeight = TTF_FontHeight(opened);
  // At least 1, so each further line moves down.
  lineSkip = std::max(TTF_FontLineSkip(opened), 1);
  kerning = TTF_GetFontKerning(opened) != 0;
  // At size 20 the limit is 160 pixels for both values.
  if (lineHeight <= 0 || ascent < 0 || lineHeight > Reach() || ascent > Reach()) {
    throw std::runtime_error(
        fmt::format("Cannot read font {}: its lines are {} pixels high at size {}",
                    this->font->Name(), lineHeight, this->pixelSize));
  }
}

int GlyphRasteriser::Reach() const {
  return kMaxReach * pixelSize;
}

GlyphRasteriser::~GlyphRasteriser() = default;

int GlyphRasteriser::Kerning(char32_t previous, char32_t next) const {
  if (!kerning) return 0;
  TTF_Font* ttf = face->Get();
  // Pairs with a missing glyph have no kerning, and SDL_ttf's error value would look like one.
  if (TTF_GlyphIsProvided32(ttf, previous) == 0 || TTF_GlyphIsProvided32(ttf, next) == 0) return 0;
  return TTF_GetFontKerningSizeGlyphs32(ttf, previous, next);
}

RasterisedGlyph GlyphRasteriser::Rasterise(char32_t character) const {
  RasterisedGlyph glyph;
  TTF_Font* ttf = face->Get();
  glyph.provided = TTF_GlyphIsProvided32(ttf, character) != 0;
  int minX = 0;
  int maxX = 0;
  int minY = 0;
  int maxY = 0;
  // Without metrics the glyph goes back undrawn, though provided is already set.
  if (TTF_GlyphMetrics32(ttf, character, &minX, &maxX, &minY, &maxY, &glyph.advance) != 0) {
    return glyph;
  }
  // Checked before rendering, because the surface's size follows from these extents. The advance
  // is already stored, so text after the glyph still moves on.
  for (const int extent : {minX, maxX, minY, maxY, glyph.advance}) {
    if (std::abs(extent) > Reach()) return glyph;
  }
  // Blanks (and characters with nothing to draw) come back as no surface.
  const SurfacePointer surface = FourBytesPerPixel(
      SurfacePointer(TTF_RenderGlyph32_Blended(ttf, character, {255, 255, 255, 255})));
  if (surface == nullptr) return glyph;
  const SurfaceLock lock(*surface);
  const InkBox ink = FindInk(*surface);
  if (ink.Empty()) return glyph;

  // SDL_ttf puts the pen at column -minX when the glyph reaches left of it, and the baseline at
  // the font's ascent, lower when the glyph rises above that.
  const int penColumn = -std::min(minX, 0);
  // With ascent 20 and maxY 23 the baseline is at row 23, so ink starting at row 0 has a bearing
  // of 23 above it. With minX -2 the pen is at column 2, and ink starting at column 0 has a
  // bearing of -2.
  const int baselineRow = ascent + std::max(maxY - ascent, 0);
  glyph.size = ink.Size();
  glyph.bearing = {ink.min.x - penColumn, baselineRow - ink.min.y};
  glyph.coverage = CopyInk(*surface, ink);
  return glyph;
}

}  // namespace engine
