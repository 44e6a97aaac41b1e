/*
 * Keeps one GPU texture per picture, found by the texture's id. A miss premultiplies the colours,
 * uploads them with mipmaps and stores the result beside a weak reference, so the cache does not
 * keep the picture alive; DropExpired later erases the entries whose picture is gone. Uploading
 * needs a current OpenGL context.
 */
#include "engine/sdl/gl_texture_cache.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine {

namespace {

std::vector<std::uint8_t> Premultiplied(const Image& image) {
  std::vector<std::uint8_t> pixels = image.pixels;
  for (std::size_t at = 0; at + 3 < pixels.size(); at += 4) {
    const unsigned alpha = pixels[at + 3];
    // Adding 127 rounds to the nearest value: 201 at alpha 128 gives 25855 / 255 = 101, where
    // plain division gives 100.
    for (std::size_t channel = 0; channel < 3; ++channel)
      pixels[at + channel] = static_cast<std::uint8_t>((pixels[at + channel] * alpha + 127) / 255);
  }
  return pixels;
}

GlTexture Upload(const Image& image) {
  GlTexture copy = GlTexture::Create();
  glBindTexture(GL_TEXTURE_2D, copy.Name());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Rows go in top first, so texture coordinate t = 0 is the picture's top, as uv's v is.
  const std::vector<std::uint8_t> pixels = Premultiplied(image);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels.data());
  // The minifying filter reads mipmaps, so the texture is incomplete until they exist.
  glGenerateMipmap(GL_TEXTURE_2D);
  return copy;
}

}  // namespace

GlName GlTextureCache::Find(const std::shared_ptr<const Texture>& texture, RenderStats& stats) {
  if (texture == nullptr) return 0;
  const Image& image = texture->GetImage();
  // glTexImage2D reads width * height * 4 bytes, so a shorter buffer must not reach it.
  if (image.Empty() ||
      image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4)
    return 0;
  if (const auto found = entries.find(texture->Id()); found != entries.end())
    return found->second.copy.Name();
  GlTexture copy = Upload(image);
  ++stats.textureUploads;
  const GlName name = copy.Name();
  entries.emplace(texture->Id(), Entry{texture, std::move(copy)});
  return name;
}

void GlTextureCache::DropExpired() {
  std::erase_if(entries, [](const auto& entry) { return entry.second.texture.expired(); });
}

}  // namespace engine
