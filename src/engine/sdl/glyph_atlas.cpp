/*
 * Caches glyphs by character and packs their coverage into square pages, row by row on shelves.
 * The first request for a glyph rasterises it, finds it a place, copies its ink into the page's
 * memory and widens the page's range of dirty rows. Upload later sends those rows, or the whole
 * page once it is new or has grown. A lookup can create a page and its texture, so it needs a
 * current OpenGL context just as Upload does.
 */
#include "engine/sdl/glyph_atlas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>

namespace engine {

namespace {

// Between glyphs, so that filtering never reaches a neighbour's ink.
constexpr int kPadding = 1;

// The glyph's coverage into a page `pageSize` texels wide, its top-left corner at `position`.
void CopyCoverage(const RasterisedGlyph& glyph, std::uint8_t* coverage, int pageSize,
                  glm::ivec2 position) {
  for (int row = 0; row < glyph.size.y; ++row) {
    std::copy_n(glyph.coverage.data() + static_cast<std::size_t>(row) * glyph.size.x, glyph.size.x,
                coverage + static_cast<std::size_t>(position.y + row) * pageSize + position.x);
  }
}

// Four line heights, at least 256, rounded up to a power of two and capped at 2048: a line height
// of 70 asks for 280 and gets 512.
int FirstPageSize(int lineHeight) {
  const auto wanted = static_cast<unsigned>(std::max(lineHeight * 4, GlyphAtlas::kMinPageSize));
  return std::min(static_cast<int>(std::bit_ceil(wanted)), GlyphAtlas::kMaxPageSize);
}

}  // namespace

GlyphAtlas::GlyphAtlas(const TtfLibrary& library, std::shared_ptr<const Font> font, int pixelSize)
    : rasteriser(library, std::move(font), pixelSize) {}

GlyphAtlas::~GlyphAtlas() = default;

// References to elements of an unordered_map survive later inserts, so the result stays valid
// while further glyphs are added.
const AtlasGlyph& GlyphAtlas::Glyph(char32_t character) {
  if (const auto found = glyphs.find(character); found != glyphs.end()) return found->second;
  return glyphs.emplace(character, Rasterise(character)).first->second;
}

AtlasGlyph GlyphAtlas::Rasterise(char32_t character) {
  const RasterisedGlyph drawn = rasteriser.Rasterise(character);
  AtlasGlyph glyph{.bearing = drawn.bearing,
                   .size = drawn.size,
                   .advance = drawn.advance,
                   .provided = drawn.provided};
  // Blanks keep their advance but take no room in a page.
  if (glyph.size == glm::ivec2(0)) return glyph;
  // Such a glyph would not fit even an empty page of the largest size, and Place would add pages
  // for it without end. With size zero it still moves the pen.
  if (glyph.size.x + 2 * kPadding > kMaxPageSize || glyph.size.y + 2 * kPadding > kMaxPageSize) {
    glyph.size = glm::ivec2(0);
    return glyph;
  }

  const Placement placement = Place(glyph.size);
  glyph.page = placement.page;
  glyph.atlasPosition = placement.position;
  // Taken only after Place, which may add a page and so move the vector's elements.
  Page& page = pages[static_cast<std::size_t>(placement.page)];
  CopyCoverage(drawn, page.coverage.data(), page.size, placement.position);
  page.dirtyTop = std::min(page.dirtyTop, placement.position.y);
  page.dirtyBottom = std::max(page.dirtyBottom, placement.position.y + glyph.size.y);
  return glyph;
}

// Earlier pages are tried first, so small glyphs still fill their gaps. After that the last page
// doubles until the glyph fits or the size limit is reached, and then a new page starts.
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

// Uses the first shelf that is tall and free enough, else opens one as tall as this glyph. A 10 by
// 12 glyph on a fresh page lands at (1, 1), leaving nextX at 12 and nextShelfY at 14. On false the
// page is unchanged.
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
  page.size = FirstPageSize(rasteriser.LineHeight());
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

// Old texels keep their row and column, so positions already handed out stay right, and the
// existing shelves gain room on their right.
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
  // Coverage rows are packed one byte per texel. The alignment found here is put back at the end,
  // so other uploads see no change.
  GLint previousAlignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glBindTexture(GL_TEXTURE_2D, page.texture.Name());
  // A new size needs new storage, but the texture name stays the same.
  if (page.uploadedSize != page.size) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, page.size, page.size, 0, GL_RED, GL_UNSIGNED_BYTE,
                 page.coverage.data());
    page.uploadedSize = page.size;
  } else {
    // Full-width rows are sent, so skipping dirtyTop rows in the source is enough to line it up.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, page.dirtyTop, page.size, page.dirtyBottom - page.dirtyTop,
                    GL_RED, GL_UNSIGNED_BYTE,
                    page.coverage.data() + static_cast<std::size_t>(page.dirtyTop) * page.size);
  }
  // An empty range, which the next glyph's min and max turn into its exact rows.
  page.dirtyTop = INT_MAX;
  page.dirtyBottom = 0;
  glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
}

}  // namespace engine
