#include "engine/sdl/glyph_atlas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include <SDL2/SDL_ttf.h>
#include <fmt/core.h>
#include <glm/common.hpp>

namespace engine {

namespace {

// Between glyphs, so that filtering never reaches a neighbour's ink.
constexpr int kPadding = 1;

struct SurfaceCloser {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePointer = std::unique_ptr<SDL_Surface, SurfaceCloser>;

// What SDL_ttf gives, in a layout we can read pixel by pixel.
SurfacePointer FourBytesPerPixel(SurfacePointer surface) {
  if (surface == nullptr || surface->format->BytesPerPixel == 4) return surface;
  return SurfacePointer(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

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

std::uint8_t AlphaAt(const SDL_Surface& surface, int x, int y) {
  const auto* row = static_cast<const std::uint8_t*>(surface.pixels) +
                    static_cast<std::ptrdiff_t>(y) * surface.pitch;
  std::uint32_t pixel = 0;
  std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof(pixel));
  return static_cast<std::uint8_t>((pixel & surface.format->Amask) >> surface.format->Ashift);
}

struct InkBox {
  glm::ivec2 min{INT_MAX};
  glm::ivec2 max{INT_MIN};  // inclusive

  [[nodiscard]] bool Empty() const { return max.x < min.x; }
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

// The ink's alpha into a coverage page `pageSize` texels wide, its top-left corner at `position`.
void CopyInk(const SDL_Surface& surface, const InkBox& ink, std::uint8_t* coverage, int pageSize,
             glm::ivec2 position) {
  const glm::ivec2 size = ink.Size();
  for (int row = 0; row < size.y; ++row) {
    std::uint8_t* target =
        coverage + static_cast<std::size_t>(position.y + row) * pageSize + position.x;
    for (int column = 0; column < size.x; ++column)
      target[column] = AlphaAt(surface, ink.min.x + column, ink.min.y + row);
  }
}

int FirstPageSize(int lineHeight) {
  const auto wanted = static_cast<unsigned>(std::max(lineHeight * 4, GlyphAtlas::kMinPageSize));
  return std::min(static_cast<int>(std::bit_ceil(wanted)), GlyphAtlas::kMaxPageSize);
}

}  // namespace

class GlyphAtlas::Face {
 public:
  explicit Face(TTF_Font* font) : font(font) {}
  ~Face() { TTF_CloseFont(font); }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  [[nodiscard]] TTF_Font* Get() const { return font; }

 private:
  TTF_Font* font;
};

GlyphAtlas::GlyphAtlas(const TtfLibrary& /*library*/, std::shared_ptr<const Font> font,
                       int pixelSize)
    : font(std::move(font)), pixelSize(std::max(pixelSize, 1)) {
  const std::string& bytes = this->font->Bytes();
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // SDL_ttf closes the source itself, also when it fails; at 72 dpi points are pixels.
  TTF_Font* opened = source != nullptr ? TTF_OpenFontRW(source, 1, this->pixelSize) : nullptr;
  if (opened == nullptr) {
    throw std::runtime_error(
        fmt::format("Cannot read font {}: {}", this->font->Name(), TTF_GetError()));
  }
  face = std::make_unique<Face>(opened);
  ascent = TTF_FontAscent(opened);
  lineHeight = TTF_FontHeight(opened);
  lineSkip = std::max(TTF_FontLineSkip(opened), 1);
  kerning = TTF_GetFontKerning(opened) != 0;
}

GlyphAtlas::~GlyphAtlas() = default;

const AtlasGlyph& GlyphAtlas::Glyph(char32_t character) {
  if (const auto found = glyphs.find(character); found != glyphs.end()) return found->second;
  return glyphs.emplace(character, Rasterise(character)).first->second;
}

int GlyphAtlas::Kerning(char32_t previous, char32_t next) const {
  if (!kerning) return 0;
  TTF_Font* ttf = face->Get();
  // Pairs with a missing glyph have no kerning, and SDL_ttf's error value would look like one.
  if (TTF_GlyphIsProvided32(ttf, previous) == 0 || TTF_GlyphIsProvided32(ttf, next) == 0) return 0;
  return TTF_GetFontKerningSizeGlyphs32(ttf, previous, next);
}

AtlasGlyph GlyphAtlas::Rasterise(char32_t character) {
  AtlasGlyph glyph;
  TTF_Font* ttf = face->Get();
  glyph.provided = TTF_GlyphIsProvided32(ttf, character) != 0;
  int minX = 0;
  int maxX = 0;
  int minY = 0;
  int maxY = 0;
  if (TTF_GlyphMetrics32(ttf, character, &minX, &maxX, &minY, &maxY, &glyph.advance) != 0) {
    return glyph;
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
  const int baselineRow = ascent + std::max(maxY - ascent, 0);
  glyph.size = ink.Size();
  glyph.bearing = {ink.min.x - penColumn, baselineRow - ink.min.y};
  if (glyph.size.x + 2 * kPadding > kMaxPageSize || glyph.size.y + 2 * kPadding > kMaxPageSize) {
    glyph.size = glm::ivec2(0);
    return glyph;
  }

  const Placement placement = Place(glyph.size);
  glyph.page = placement.page;
  glyph.atlasPosition = placement.position;
  Page& page = pages[static_cast<std::size_t>(placement.page)];
  CopyInk(*surface, ink, page.coverage.data(), page.size, placement.position);
  page.dirtyTop = std::min(page.dirtyTop, placement.position.y);
  page.dirtyBottom = std::max(page.dirtyBottom, placement.position.y + glyph.size.y);
  return glyph;
}

GlyphAtlas::Placement GlyphAtlas::Place(glm::ivec2 size) {
  for (std::size_t index = 0; index < pages.size(); ++index) {
    glm::ivec2 position{0};
    if (TryPlace(pages[index], size, position)) return {static_cast<int>(index), position};
  }
  if (pages.empty()) AddPage();
  while (true) {
    Page& last = pages.back();
    glm::ivec2 position{0};
    if (TryPlace(last, size, position)) return {static_cast<int>(pages.size() - 1), position};
    if (last.size < kMaxPageSize) {
      Grow(last);
    } else {
      AddPage();
    }
  }
}

bool GlyphAtlas::TryPlace(Page& page, glm::ivec2 size, glm::ivec2& position) {
  const glm::ivec2 padded = size + kPadding;
  for (Shelf& shelf : page.shelves) {
    if (padded.y > shelf.height || shelf.nextX + padded.x > page.size) continue;
    position = {shelf.nextX, shelf.y};
    shelf.nextX += padded.x;
    return true;
  }
  if (page.nextShelfY + padded.y > page.size || kPadding + padded.x > page.size) return false;
  page.shelves.push_back({page.nextShelfY, padded.y, kPadding + padded.x});
  position = {kPadding, page.nextShelfY};
  page.nextShelfY += padded.y;
  return true;
}

void GlyphAtlas::AddPage() {
  Page page;
  page.size = FirstPageSize(lineHeight);
  page.coverage.assign(static_cast<std::size_t>(page.size) * page.size, 0);
  page.nextShelfY = kPadding;
  // The name exists from the start, so text laid out now can refer to the page before the
  // frame's upload fills it.
  page.texture = GlTexture::Create();
  glBindTexture(GL_TEXTURE_2D, page.texture.Name());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Coverage reads as premultiplied white, so glyphs and pictures share one shader path.
  const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  pages.push_back(std::move(page));
}

void GlyphAtlas::Grow(Page& page) {
  const int grown = page.size * 2;
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(grown) * grown, 0);
  for (int row = 0; row < page.size; ++row) {
    std::copy_n(page.coverage.data() + static_cast<std::size_t>(row) * page.size, page.size,
                coverage.data() + static_cast<std::size_t>(row) * grown);
  }
  page.coverage = std::move(coverage);
  page.size = grown;
  page.dirtyTop = 0;
  page.dirtyBottom = grown;
}

int GlyphAtlas::Upload() {
  int uploads = 0;
  for (Page& page : pages) {
    if (page.uploadedSize == page.size && page.dirtyTop >= page.dirtyBottom) continue;
    UploadPage(page);
    ++uploads;
  }
  return uploads;
}

void GlyphAtlas::UploadPage(Page& page) {
  GLint previousAlignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glBindTexture(GL_TEXTURE_2D, page.texture.Name());
  if (page.uploadedSize != page.size) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, page.size, page.size, 0, GL_RED, GL_UNSIGNED_BYTE,
                 page.coverage.data());
    page.uploadedSize = page.size;
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, page.dirtyTop, page.size, page.dirtyBottom - page.dirtyTop,
                    GL_RED, GL_UNSIGNED_BYTE,
                    page.coverage.data() + static_cast<std::size_t>(page.dirtyTop) * page.size);
  }
  page.dirtyTop = INT_MAX;
  page.dirtyBottom = 0;
  glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
}

}  // namespace engine
