#pragma once

// A TrueType font, loaded from "<path>.ttf". Render devices rasterise it at the sizes text asks
// for and key their glyph atlases by Id().

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/assets/encoded_asset.h"

namespace engine {

class Font final : public EncodedAsset {
 public:
  Font(std::string bytes, std::string name);

  static std::span<const std::string_view> Extensions();
  // Checks the TrueType header only: a damaged font shows when it is first rasterised.
  static std::shared_ptr<const Font> FromFile(std::string bytes, std::string_view file);
};

}  // namespace engine
