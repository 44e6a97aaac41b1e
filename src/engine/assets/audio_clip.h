#pragma once

// A sound or a piece of music, loaded from "<path>.wav" or "<path>.ogg". Audio devices decode it
// on first use and key their copy by Id().

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/assets/encoded_asset.h"

namespace engine {

class AudioClip final : public EncodedAsset {
 public:
  AudioClip(std::string bytes, std::string name);

  static std::span<const std::string_view> Extensions();
  // Checks the container's signature (RIFF/WAVE or Ogg) only; decoding happens on the device.
  static std::shared_ptr<const AudioClip> FromFile(std::string bytes, std::string_view file);

  // Read from the headers when the clip is made (WAVE, Ogg Vorbis); nullopt when they do not
  // tell: another codec, or headers that are malformed or cut short.
  [[nodiscard]] std::optional<double> DurationSeconds() const { return duration; }

 private:
  std::optional<double> duration;
};

}  // namespace engine
