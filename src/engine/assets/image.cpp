/*
 * Converts between PNG bytes and RGBA pixels in memory, and gives access to single pixels.
 * Decoding runs from cheap checks to costly ones: the byte count, the chunk layout, the size in
 * the header, and only then the pixels. Each step relies on the one before it, so their order
 * matters. A failed decoding step throws AssetError, while a failed encode throws
 * std::runtime_error.
 */
#include "engine/assets/image.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include <fmt/core.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/scene/asset_error.h"

namespace engine {

namespace {

constexpr int kChannels = 4;
// Larger pictures are refused rather than decoded: nothing the game ships comes near this.
constexpr int kMaxSide = 8192;

// Byte index of a pixel's red channel. With a width of 10, (3, 2) gives (2 * 10 + 3) * 4 = 92.
// Coordinates are not checked, so callers keep them inside the picture.
std::size_t Offset(const Image& image, int x, int y) {
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
          static_cast<std::size_t>(x)) *
         kChannels;
}

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
// Length, type and checksum around each chunk's data.
constexpr std::size_t kChunkFraming = 12;

// Needs at least four bytes. The cast to unsigned keeps a byte above 127 from sign-extending over
// the bits already gathered; 00 00 01 02 gives 258.
std::uint32_t BigEndian32(std::string_view bytes) {
  std::uint32_t value = 0;
  for (int index = 0; index < 4; ++index)
    value = (value << 8) | static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(index)]);
  return value;
}

// Why the bytes are no PNG file to give the decoder, or nothing. The decoder trusts the length
// a chunk claims and reserves it before reading: a 100-byte file could make it take gigabytes.
std::optional<std::string_view> PngFileProblem(std::string_view bytes) {
  if (!bytes.starts_with(kPngSignature)) return "not a PNG file";
  std::string_view rest = bytes.substr(kPngSignature.size());
  while (!rest.empty()) {
    if (rest.size() < kChunkFraming) return "a chunk is cut short";
    const std::uint32_t length = BigEndian32(rest);
    // The size check above keeps this subtraction from wrapping. With 25 bytes left, a chunk may
    // claim at most 13.
    if (length > rest.size() - kChunkFraming) return "a chunk runs past the end of the file";
    const std::string_view type = rest.substr(4, 4);
    rest.remove_prefix(kChunkFraming + length);
    if (type == "IEND") break;
  }
  // Checksums and a missing IEND are not looked at here; bytes after IEND are ignored.
  return std::nullopt;
}

void AppendBytes(void* context, void* data, int size) {
  auto& out = *static_cast<std::string*>(context);
  out.append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

glm::u8vec4 Image::At(int x, int y) const {
  const std::size_t at = Offset(*this, x, y);
  return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

void Image::Set(int x, int y, glm::u8vec4 rgba) {
  const std::size_t at = Offset(*this, x, y);
  pixels[at] = rgba.r;
  pixels[at + 1] = rgba.g;
  pixels[at + 2] = rgba.b;
  pixels[at + 3] = rgba.a;
}

Image DecodePng(std::string_view bytes, std::string_view file) {
  // The decoder takes its length as an int.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw AssetError(fmt::format("{}: the picture is too large", file));
  if (const std::optional<std::string_view> problem = PngFileProblem(bytes))
    throw AssetError(fmt::format("{}: not a picture ({})", file, *problem));
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  // Reads the dimensions without decoding the pixels, so an oversized picture is refused before
  // memory is taken for it. At the limit, the pixels need 8192 * 8192 * 4 bytes, or 256 MiB.
  if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0)
    throw AssetError(fmt::format("{}: not a picture ({})", file, stbi_failure_reason()));
  if (width > kMaxSide || height > kMaxSide) {
    throw AssetError(
        fmt::format("{}: {}x{} pixels is larger than {} on a side", file, width, height, kMaxSide));
  }
  // Asking for four channels makes the decoder expand grey or RGB files, so the copy below can
  // count on four bytes per pixel. The deleter frees the buffer even if the resize throws.
  const std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
      stbi_load_from_memory(data, length, &width, &height, &channels, kChannels), stbi_image_free);
  if (decoded == nullptr)
    throw AssetError(fmt::format("{}: not a picture ({})", file, stbi_failure_reason()));
  Image image{width, height, {}};
  image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                      kChannels);
  std::memcpy(image.pixels.data(), decoded.get(), image.pixels.size());
  return image;
}

std::string EncodePng(const Image& image) {
  std::string out;
  const int stride = image.width * kChannels;
  // The writer may call AppendBytes several times, each call adding to `out`.
  if (stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, kChannels,
                             image.pixels.data(), stride) == 0) {
    throw std::runtime_error("Cannot encode the picture as PNG");
  }
  return out;
}

}  // namespace engine
