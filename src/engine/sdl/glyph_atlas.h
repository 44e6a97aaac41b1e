#pragma once

// One font at one whole pixel size: glyphs are rasterised when first asked for and packed into
// single-channel coverage pages, which grow (then multiply) as they fill. Pages live in memory
// first; Upload sends what changed to the GPU, once per frame at most.

#include <climits>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/assets/font.h"
#include "engine/sdl/gl_objects.h"
#include "engine/sdl/gl_ttf_library.h"
#include "engine/sdl/glyph_rasteriser.h"

namespace engine {

struct AtlasGlyph {
  // The ink box from the pen position on the baseline: x of its left edge, and how far its top
  // edge is above the baseline. Pixels.
  glm::ivec2 bearing{0};
  // Zero for blanks such as spaces.
  glm::ivec2 size{0};
  // Top-left texel of the ink box in its page.
  glm::ivec2 atlasPosition{0};
  int page = 0;
  int advance = 0;
  // False for characters the font lacks (they show its missing-glyph box).
  bool provided = false;
};

class GlyphAtlas {
 public:
  static constexpr int kMinPageSize = 256;
  static constexpr int kMaxPageSize = 2048;

  // Throws std::runtime_error "Cannot read font <name>: <reason>". The atlas keeps the font
  // alive: SDL_ttf reads its bytes for as long as it is open.
  GlyphAtlas(const TtfLibrary& library, std::shared_ptr<const Font> font, int pixelSize);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  [[nodiscard]] std::uint64_t FontId() const { return rasteriser.GetFont().Id(); }
  [[nodiscard]] int PixelSize() const { return rasteriser.PixelSize(); }
  // Pixels above the baseline that the font's tallest letters reach.
  [[nodiscard]] int Ascent() const { return rasteriser.Ascent(); }
  // Ascent plus the depth of descenders: the height of one line's box.
  [[nodiscard]] int LineHeight() const { return rasteriser.LineHeight(); }
  // Baseline to baseline.
  [[nodiscard]] int LineSkip() const { return rasteriser.LineSkip(); }

  [[nodiscard]] const AtlasGlyph& Glyph(char32_t character);
  // Pixels to add to the pen between two characters; 0 where the font has no kerning pair.
  [[nodiscard]] int Kerning(char32_t previous, char32_t next) const {
    return rasteriser.Kerning(previous, next);
  }

  [[nodiscard]] int PageCount() const { return static_cast<int>(pages.size()); }
  // Width and height (pages are square), texels.
  [[nodiscard]] int PageSize(int page) const { return pages.at(page).size; }
  // Named from the page's start; filled by the next Upload.
  [[nodiscard]] GlName PageTexture(int page) const { return pages.at(page).texture.Name(); }
  // Sends pages changed since the last call to the GPU; returns how many it sent.
  int Upload();

 private:
  struct Shelf {
    int y = 0;
    int height = 0;
    int nextX = 0;
  };
  struct Page {
    int size = 0;
    std::vector<std::uint8_t> coverage;  // size * size, rows from the top
    std::vector<Shelf> shelves;
    int nextShelfY = 0;
    GlTexture texture;
    int uploadedSize = 0;
    // Rows changed since the last upload, [dirtyTop, dirtyBottom).
    int dirtyTop = INT_MAX;
    int dirtyBottom = 0;
  };
  struct Placement {
    int page = 0;
    glm::ivec2 position{0};
  };

  [[nodiscard]] AtlasGlyph Rasterise(char32_t character);
  [[nodiscard]] Placement Place(glm::ivec2 size);
  [[nodiscard]] static bool TryPlace(Page& page, glm::ivec2 size, glm::ivec2& position);
  void AddPage();
  static void Grow(Page& page);
  static void UploadPage(Page& page);

  GlyphRasteriser rasteriser;
  std::unordered_map<char32_t, AtlasGlyph> glyphs;
  std::vector<Page> pages;
};

}  // namespace engine
