/*
 * Builds textures from PNG bytes: decoding comes first, so a bad file throws before a texture
 * exists, and the constructor then takes an id from NextAssetId.
 */
#include "engine/assets/texture.h"

namespace engine {

namespace {
constexpr std::array<std::string_view, 1> kTextureExtensions = {".png"};
}  // namespace

Texture::Texture(Image image, std::string name)
    : image(std::move(image)), name(std::move(name)), id(NextAssetId()) {}

std::span<const std::string_view> Texture::Extensions() {
  return kTextureExtensions;
}

std::shared_ptr<const Texture> Texture::FromFile(std::string bytes, std::string_view file) {
  return std::make_shared<const Texture>(DecodePng(bytes, file), std::string(file));
}

}  // namespace engine
