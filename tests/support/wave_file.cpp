/*
 * Builds sound files as byte strings: the format helpers fill a "fmt " chunk, and Wave frames the
 * chunks with ids and sizes.
 */
#include "support/wave_file.h"

namespace support {

std::string LittleEndian(std::uint64_t value, int bytes) {
  std::string out;
  // 44100 is 0xAC44, so two bytes give 44 AC. More than 8 bytes would shift past the value's
  // width.
  for (int index = 0; index < bytes; ++index)
    out.push_back(static_cast<char>((value >> (8 * index)) & 0xFF));
  return out;
}

std::string Wave(const std::vector<WaveChunk>& chunks) {
  std::string body = "WAVE";
  for (const WaveChunk& chunk : chunks) {
    body += chunk.id + LittleEndian(chunk.declaredSize.value_or(chunk.body.size()), 4) + chunk.body;
    // The pad byte counts in the RIFF size but not in the chunk's own: a 3-byte body declares 3
    // and occupies 12 with its header.
    if (chunk.body.size() % 2 == 1) body.push_back('\0');
  }
  return "RIFF" + LittleEndian(body.size(), 4) + body;
}

WaveChunk WaveFormat(std::uint16_t encoding, std::uint16_t channels, std::uint32_t rate,
                     std::uint32_t byteRate, std::uint16_t blockAlign, std::uint16_t bits) {
  return {"fmt ", LittleEndian(encoding, 2) + LittleEndian(channels, 2) + LittleEndian(rate, 4) +
                      LittleEndian(byteRate, 4) + LittleEndian(blockAlign, 2) +
                      LittleEndian(bits, 2)};
}

WaveChunk PcmFormat(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  // Two channels of 16 bits give 4 bytes per frame, and 176400 bytes per second at 44100 Hz.
  const auto blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  return WaveFormat(1, channels, rate, rate * blockAlign, blockAlign, bits);
}

}  // namespace support
