#pragma once

// The glyph atlases text needs, one per font and whole pixel size. Beyond kMaxAtlases the least
// recently used atlas goes, but never one used since the current frame began: its pages may be
// drawn from in this frame.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/assets/font.h"
#include "engine/sdl/gl_ttf_library.h"
#include "engine/sdl/glyph_atlas.h"

namespace engine {

class GlGlyphAtlasCache {
 public:
  static constexpr std::size_t kMaxAtlases = 8;

  // The library must outlive the cache.
  explicit GlGlyphAtlasCache(const TtfLibrary& library) : library(library) {}

  void BeginFrame() { ++frame; }
  // Made on first use. Null, with one warning per font, when the font cannot be read.
  [[nodiscard]] GlyphAtlas* Find(const std::shared_ptr<const Font>& font, int pixelSize);
  // Sends every atlas's changes to the GPU; returns how many uploads that took.
  int Upload();
  [[nodiscard]] std::size_t Size() const { return entries.size(); }

 private:
  struct Entry {
    std::unique_ptr<GlyphAtlas> atlas;
    std::uint64_t lastUse = 0;
    std::uint64_t lastFrame = 0;
  };

  void EvictBeyondLimit();

  const TtfLibrary& library;
  std::vector<Entry> entries;
  std::unordered_set<std::uint64_t> unreadableFonts;
  std::uint64_t frame = 0;
  std::uint64_t uses = 0;
};

}  // namespace engine
