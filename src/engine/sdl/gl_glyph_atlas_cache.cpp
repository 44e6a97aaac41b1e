/*
 * Looks up glyph atlases by font id and pixel size in a short linear list, making one on a miss
 * and then trimming the list. Two counters steer eviction: a use tick that orders the entries, and
 * a frame number that shields those touched since BeginFrame.
 */
#include "engine/sdl/gl_glyph_atlas_cache.h"

#include <stdexcept>

#include "engine/log/log.h"

namespace engine {

GlyphAtlas* GlGlyphAtlasCache::Find(const std::shared_ptr<const Font>& font, int pixelSize) {
  if (font == nullptr || unreadableFonts.contains(font->Id())) return nullptr;
  for (Entry& entry : entries) {
    if (entry.atlas->FontId() != font->Id() || entry.atlas->PixelSize() != pixelSize) continue;
    entry.lastUse = ++uses;
    entry.lastFrame = frame;
    return entry.atlas.get();
  }
  try {
    entries.push_back({std::make_unique<GlyphAtlas>(library, font, pixelSize), ++uses, frame});
  } catch (const std::runtime_error& error) {
    unreadableFonts.insert(font->Id());
    log::Warning("{}; its text is not drawn", error.what());
    return nullptr;
  }
  // Eviction may move entries within the vector, but the atlas itself stays put on the heap. The
  // new entry carries the current frame, so it cannot be the one evicted.
  GlyphAtlas* made = entries.back().atlas.get();
  EvictBeyondLimit();
  return made;
}

int GlGlyphAtlasCache::Upload() {
  int uploads = 0;
  for (Entry& entry : entries)
    uploads += entry.atlas->Upload();
  return uploads;
}

void GlGlyphAtlasCache::EvictBeyondLimit() {
  while (entries.size() > kMaxAtlases) {
    auto oldest = entries.end();
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
      if (entry->lastFrame == frame) continue;
      if (oldest == entries.end() || entry->lastUse < oldest->lastUse) oldest = entry;
    }
    // Each entry was used this frame: the list stays over the limit until a later miss tries
    // again.
    if (oldest == entries.end()) return;
    entries.erase(oldest);
  }
}

}  // namespace engine
