/*
 * Turns the two hex text settings into fixed-size byte arrays, rejecting text of the wrong length
 * or with a character that is not a hex digit.
 */
#include "saves/save_encryption_settings.h"

#include <span>
#include <stdexcept>
#include <string_view>

#include <fmt/core.h>

namespace corvane {

namespace {

[[nodiscard]] int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

void ParseHex(std::string_view field, std::string_view text, std::span<std::byte> out) {
  const std::string problem =
      fmt::format("Save encryption setting {} must be {} hex digits", field, out.size() * 2);
  // The output's size sets the length, 64 digits for 32 bytes; checking it first keeps the
  // indexing below inside text.
  if (text.size() != out.size() * 2) throw std::invalid_argument(problem);
  for (std::size_t index = 0; index < out.size(); ++index) {
    const int high = HexValue(text[2 * index]);
    const int low = HexValue(text[2 * index + 1]);
    if (high < 0 || low < 0) throw std::invalid_argument(problem);
    // The high digit comes first: "a7" is 10 * 16 + 7 = 167.
    out[index] = static_cast<std::byte>(high * 16 + low);
  }
}

}  // namespace

SaveKeyMaterial ParseKeyMaterial(const SaveEncryptionSettings& settings) {
  SaveKeyMaterial material;
  ParseHex("keyData", settings.keyData, material.keyData);
  ParseHex("salt", settings.salt, material.salt);
  return material;
}

}  // namespace corvane
