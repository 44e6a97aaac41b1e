#pragma once

// Pictures in memory: 8-bit RGBA, rows from the top, as PNG files store them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

  [[nodiscard]] bool Empty() const { return width == 0 || height == 0; }
  // Channels 0..255; (x, y) from the top left.
  [[nodiscard]] glm::u8vec4 At(int x, int y) const;
  void Set(int x, int y, glm::u8vec4 rgba);
};

// Decodes PNG bytes, and only PNG; anything unreadable is an AssetError naming `file` and the
// reason.
[[nodiscard]] Image DecodePng(std::string_view bytes, std::string_view file);
[[nodiscard]] std::string EncodePng(const Image& image);

}  // namespace engine
