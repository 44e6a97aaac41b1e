// libFuzzer target over picture decoding. The input is a ".png" file as Resources hands it to
// Texture::FromFile; engine::AssetError is the answer to bad input. A picture that decodes has
// width x height RGBA pixels inside the size limit, and comes back the same through EncodePng
// and a second decoding.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/image.h"
#include "engine/assets/texture.h"
#include "engine/scene/asset_error.h"
#include "fuzz_support.h"

namespace {

constexpr int kMaxSide = 8192;

void CheckShape(const engine::Image& image) {
  if (image.width <= 0 || image.height <= 0) fuzz::Fail("a decoded picture has no pixels");
  if (image.width > kMaxSide || image.height > kMaxSide)
    fuzz::Fail("a decoded picture is larger than the limit");
  const std::size_t expected =
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
  if (image.pixels.size() != expected) fuzz::Fail("a decoded picture has the wrong pixel count");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::shared_ptr<const engine::Texture> texture;
  try {
    texture = engine::Texture::FromFile(std::string(fuzz::AsText(data, size)), "Fuzz/Picture.png");
  } catch (const engine::AssetError&) {
    // Bad input, told apart from a fault by its type.
    return 0;
  }
  const engine::Image& image = texture->GetImage();
  CheckShape(image);
  const engine::Image again = engine::DecodePng(engine::EncodePng(image), "Fuzz/Again.png");
  if (again.width != image.width || again.height != image.height || again.pixels != image.pixels)
    fuzz::Fail("a picture changed through EncodePng and DecodePng");
  return 0;
}
