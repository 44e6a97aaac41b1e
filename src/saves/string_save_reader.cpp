/*
 * Turns Base64 text held in memory into save bytes. Read refuses a missing key, then the decoder
 * checks the length, sets the padding aside and packs the six-bit digits into bytes. Empty text
 * gives an empty array, not a missing save.
 */
#include "saves/string_save_reader.h"

#include <stdexcept>
#include <string_view>

namespace corvane {

namespace {

[[nodiscard]] int SextetOf(char digit) {
  if (digit >= 'A' && digit <= 'Z') return digit - 'A';
  if (digit >= 'a' && digit <= 'z') return digit - 'a' + 26;
  if (digit >= '0' && digit <= '9') return digit - '0' + 52;
  if (digit == '+') return 62;
  if (digit == '/') return 63;
  return -1;
}

[[nodiscard]] SaveBytes DecodeBase64(std::string_view text) {
  const std::invalid_argument invalid("key is not Base64");
  if (text.size() % 4 != 0) throw invalid;
  std::size_t padding = 0;
  // At most two signs count as padding; a third, or one inside the text, reaches SextetOf and is
  // refused.
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
    ++padding;
  SaveBytes bytes;
  bytes.reserve(text.size() / 4 * 3);
  unsigned bits = 0;
  int count = 0;
  for (std::size_t index = 0; index < text.size() - padding; ++index) {
    const int sextet = SextetOf(text[index]);
    if (sextet < 0) throw invalid;
    bits = (bits << 6) | static_cast<unsigned>(sextet);
    count += 6;
    // "QQ==" gives 16 and 16: twelve bits worth 1040, shifted right by four is 65, and the four
    // bits left over are dropped.
    if (count >= 8) {
      count -= 8;
      bytes.push_back(static_cast<std::byte>((bits >> count) & 0xFF));
    }
  }
  return bytes;
}

}  // namespace

engine::Task<std::optional<SaveBytes>> StringSaveReader::Read() {
  if (!key) throw std::invalid_argument("key is null");
  co_return DecodeBase64(*key);
}

}  // namespace corvane
