/*
 * Checks a font file's opening tag and keeps its bytes undecoded under the file's name.
 */
#include "engine/assets/font.h"

#include <array>

#include <fmt/core.h>

#include "engine/scene/asset_error.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 1> kFontExtensions = {".ttf"};

bool HasFontSignature(std::string_view bytes) {
  // The header that opens a TrueType or OpenType file takes twelve bytes.
  if (bytes.size() < 12) return false;
  const std::string_view tag = bytes.substr(0, 4);
  // The explicit length keeps the leading zero byte; read as a plain C string, this tag would be
  // empty.
  return tag == std::string_view("\0\1\0\0", 4) || tag == "true" || tag == "OTTO";
}

}  // namespace

Font::Font(std::string bytes, std::string name) : EncodedAsset(std::move(bytes), std::move(name)) {}

std::span<const std::string_view> Font::Extensions() {
  return kFontExtensions;
}

std::shared_ptr<const Font> Font::FromFile(std::string bytes, std::string_view file) {
  if (!HasFontSignature(bytes)) throw AssetError(fmt::format("{}: not a TrueType font", file));
  return std::make_shared<const Font>(std::move(bytes), std::string(file));
}

}  // namespace engine
