#pragma once

// Sound files put together byte by byte, for tests of what reads them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace support {

// `value`'s lowest `bytes` bytes, least significant first.
std::string LittleEndian(std::uint64_t value, int bytes);

struct WaveChunk {
  std::string id;
  std::string body;
  // What the header claims; the body's size unless set.
  std::optional<std::uint32_t> declaredSize;
};

// A RIFF WAVE file of these chunks, each padded to an even size.
std::string Wave(const std::vector<WaveChunk>& chunks);

WaveChunk WaveFormat(std::uint16_t encoding, std::uint16_t channels, std::uint32_t rate,
                     std::uint32_t byteRate, std::uint16_t blockAlign, std::uint16_t bits);
// Integer PCM with a consistent byte rate and block size.
WaveChunk PcmFormat(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits);

}  // namespace support
