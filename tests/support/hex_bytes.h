/*
 * Converts between bytes and lowercase hex text, two digits per byte, and copies plain text into
 * bytes.
 */
#pragma once

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace support {

// "0a1b" as bytes.
[[nodiscard]] inline std::vector<std::byte> FromHex(std::string_view hex) {
  // An odd length would leave the last digit without a partner. Empty text passes and gives no
  // bytes.
  if (hex.size() % 2 != 0) throw std::invalid_argument("odd hex");
  std::vector<std::byte> bytes;
  for (std::size_t index = 0; index < hex.size(); index += 2) {
    bytes.push_back(
        static_cast<std::byte>(std::stoi(std::string(hex.substr(index, 2)), nullptr, 16)));
  }
  return bytes;
}

[[nodiscard]] inline std::string ToHex(std::span<const std::byte> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const std::byte byte : bytes) {
    // High digit first: for 0x1b the shift gives 1, and the mask below gives 11, which is 'b'.
    hex += kDigits[static_cast<unsigned>(byte) >> 4];
    hex += kDigits[static_cast<unsigned>(byte) & 0xF];
  }
  return hex;
}

[[nodiscard]] inline std::vector<std::byte> AsBytes(std::string_view text) {
  const auto* data = reinterpret_cast<const std::byte*>(text.data());
  return {data, data + text.size()};
}

}  // namespace support
