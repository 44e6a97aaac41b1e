#pragma once

// A picture to draw (a sprite, an icon), loaded from "<path>.png". Render devices upload it on
// first use and key their copy by Id().

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/assets/file_asset.h"
#include "engine/assets/image.h"

namespace engine {

class Texture {
 public:
  explicit Texture(Image image, std::string name = {});

  static std::span<const std::string_view> Extensions();
  static std::shared_ptr<const Texture> FromFile(std::string bytes, std::string_view file);

  [[nodiscard]] const Image& GetImage() const { return image; }
  [[nodiscard]] int Width() const { return image.width; }
  [[nodiscard]] int Height() const { return image.height; }
  [[nodiscard]] std::uint64_t Id() const { return id; }
  [[nodiscard]] const std::string& Name() const { return name; }

 private:
  Image image;
  std::string name;
  std::uint64_t id;
};

}  // namespace engine
