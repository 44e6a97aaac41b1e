#include "core/universal_user_id.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/random/secure_random.h"

namespace corvane {

namespace {

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Where each byte of the little-endian layout comes from in the RFC layout.
constexpr std::array<std::size_t, 15> kLittleEndianSource = {3, 2, 1,  0,  5,  4,  7, 6,
                                                             8, 9, 10, 11, 12, 13, 14};

// 15 bytes make whole groups of three, so the text needs no padding.
[[nodiscard]] std::string EncodeBase64(std::span<const std::uint8_t, 15> bytes) {
  std::string text;
  text.reserve(bytes.size() / 3 * 4);
  for (std::size_t index = 0; index < bytes.size(); index += 3) {
    const std::uint32_t group = (std::uint32_t{bytes[index]} << 16) |
                                (std::uint32_t{bytes[index + 1]} << 8) | bytes[index + 2];
    for (int shift = 18; shift >= 0; shift -= 6) {
      text.push_back(kBase64Alphabet[(group >> shift) & 0x3Fu]);
    }
  }
  return text;
}

}  // namespace

std::string FormatUniversalUserId(std::span<const std::byte, 16> uuid) {
  std::array<std::uint8_t, 15> reordered{};
  for (std::size_t index = 0; index < reordered.size(); ++index) {
    reordered[index] = std::to_integer<std::uint8_t>(uuid[kLittleEndianSource[index]]);
  }
  return "u" + EncodeBase64(reordered);
}

std::string NewUniversalUserId() {
  std::array<std::byte, 16> uuid{};
  engine::SecureRandomBytes(uuid);
  // Version 4 in the high nibble of byte 6, variant 10 in the top bits of byte 8.
  uuid[6] = (uuid[6] & std::byte{0x0F}) | std::byte{0x40};
  uuid[8] = (uuid[8] & std::byte{0x3F}) | std::byte{0x80};
  return FormatUniversalUserId(uuid);
}

}  // namespace corvane
