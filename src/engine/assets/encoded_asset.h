#pragma once

// An asset kept as the bytes of its file (a font, a sound): devices decode it when they first
// need it and key what they made by Id().

#include <cstdint>
#include <string>

#include "engine/assets/file_asset.h"

namespace engine {

class EncodedAsset {
 public:
  [[nodiscard]] const std::string& Bytes() const { return bytes; }
  // The file it came from, as errors name it ("Fonts/DejaVuSans.ttf").
  [[nodiscard]] const std::string& Name() const { return name; }
  [[nodiscard]] std::uint64_t Id() const { return id; }

 protected:
  EncodedAsset(std::string bytes, std::string name)
      : bytes(std::move(bytes)), name(std::move(name)), id(NextAssetId()) {}

 private:
  std::string bytes;
  std::string name;
  std::uint64_t id;
};

}  // namespace engine
