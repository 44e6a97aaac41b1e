#pragma once

// GPU copies of pictures, made on first use and keyed by Texture::Id(). A copy is freed once its
// texture is gone. Copies hold premultiplied alpha, so filtering never darkens edges.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/assets/texture.h"
#include "engine/render/render_frame.h"
#include "engine/sdl/gl_objects.h"

namespace engine {

class GlTextureCache {
 public:
  // Uploads on first use and counts it in `stats`. A texture without pixels gives 0.
  [[nodiscard]] GlName Find(const std::shared_ptr<const Texture>& texture, RenderStats& stats);
  // Frees the copies whose textures no longer exist.
  void DropExpired();
  [[nodiscard]] std::size_t Size() const { return entries.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Texture> texture;
    GlTexture copy;
  };

  std::unordered_map<std::uint64_t, Entry> entries;
};

}  // namespace engine
