#include "core/universal_user_id.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

using corvane::FormatUniversalUserId;
using corvane::NewUniversalUserId;

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// "12345678-9abc-..." to its 16 bytes in the order written.
[[nodiscard]] std::array<std::byte, 16> ParseUuid(std::string_view text) {
  std::array<std::byte, 16> bytes{};
  std::size_t count = 0;
  std::string digits;
  for (const char character : text) {
    if (character == '-') continue;
    digits.push_back(character);
    if (digits.size() < 2) continue;
    bytes.at(count++) = static_cast<std::byte>(std::stoul(digits, nullptr, 16));
    digits.clear();
  }
  EXPECT_EQ(count, bytes.size()) << text;
  return bytes;
}

// The 15 bytes an id encodes, in its (little-endian) order.
[[nodiscard]] std::array<std::uint8_t, 15> DecodeId(std::string_view id) {
  std::array<std::uint8_t, 15> bytes{};
  for (std::size_t group = 0; group < 5; ++group) {
    std::uint32_t bits = 0;
    for (std::size_t digit = 0; digit < 4; ++digit) {
      bits =
          (bits << 6) | static_cast<std::uint32_t>(kBase64Alphabet.find(id[1 + group * 4 + digit]));
    }
    bytes[group * 3] = static_cast<std::uint8_t>(bits >> 16);
    bytes[group * 3 + 1] = static_cast<std::uint8_t>(bits >> 8);
    bytes[group * 3 + 2] = static_cast<std::uint8_t>(bits);
  }
  return bytes;
}

struct KnownCase {
  std::string_view uuid;
  std::string_view id;
};

// 12345678-9abc-4def-8123-456789abcdef by hand:
//   network order  12 34 56 78 | 9a bc | 4d ef | 81 23 45 67 89 ab cd ef
//   little-endian  78 56 34 12 | bc 9a | ef 4d | 81 23 45 67 89 ab cd    (last byte left out)
//   78 56 34 -> 011110 000101 011000 110100 -> 30  5 24 52 -> e F Y 0
//   12 bc 9a -> 000100 101011 110010 011010 ->  4 43 50 26 -> E r y a
//   ef 4d 81 -> 111011 110100 110110 000001 -> 59 52 54  1 -> 7 0 2 B
//   23 45 67 -> 001000 110100 010101 100111 ->  8 52 21 39 -> I 0 V n
//   89 ab cd -> 100010 011010 101111 001101 -> 34 26 47 13 -> i a v N
// The fourth case reorders to fb ef be five times: 111110 111110 111110 111110, all '+'.
constexpr KnownCase kKnownCases[] = {
    {"12345678-9abc-4def-8123-456789abcdef", "ueFY0Erya702BI0VniavN"},
    {"00000000-0000-0000-0000-000000000000", "uAAAAAAAAAAAAAAAAAAAA"},
    {"ffffffff-ffff-ffff-ffff-ffffffffffff", "u////////////////////"},
    {"fbbeeffb-beef-effb-befb-efbefbefbe00", "u++++++++++++++++++++"},
};

TEST(UniversalUserIdTest, FormatsKnownUuids) {
  for (const KnownCase& known : kKnownCases) {
    SCOPED_TRACE(known.uuid);
    EXPECT_EQ(FormatUniversalUserId(ParseUuid(known.uuid)), known.id);
  }
}

TEST(UniversalUserIdTest, LastByteIsLeftOut) {
  EXPECT_EQ(FormatUniversalUserId(ParseUuid("12345678-9abc-4def-8123-456789abcd00")),
            "ueFY0Erya702BI0VniavN");
}

TEST(UniversalUserIdTest, FreshIdsAreVersionFourInTheIdFormat) {
  for (int draw = 0; draw < 32; ++draw) {
    const std::string id = NewUniversalUserId();
    SCOPED_TRACE(id);
    ASSERT_EQ(id.size(), 21u);
    EXPECT_EQ(id.front(), 'u');
    EXPECT_EQ(id.find_first_not_of(kBase64Alphabet, 1), std::string::npos);
    const std::array<std::uint8_t, 15> bytes = DecodeId(id);
    // Network byte 6 (version) sits at 7 after the reorder; byte 8 (variant) stays put.
    EXPECT_EQ(bytes[7] >> 4, 4);
    EXPECT_EQ(bytes[8] >> 6, 2);
  }
}

TEST(UniversalUserIdTest, TwoFreshIdsDiffer) {
  EXPECT_NE(NewUniversalUserId(), NewUniversalUserId());
}

}  // namespace
