/*
 * Checks the decoding of UTF-8 bytes into code points, one table row per kind of input.
 * Well-formed sequences of one to four bytes give one code point each, while broken ones give a
 * replacement for every byte that can't be used. No window is opened, since the decoder is a plain
 * function of its text.
 */
#include "engine/sdl/gl_text_layout.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/sdl/gl_fixture.h"
#include "support/case_name.h"

namespace {

struct Utf8Case {
  std::string name;
  std::string text;
  std::vector<char32_t> codePoints;
  friend void PrintTo(const Utf8Case& utf8, std::ostream* out) { *out << utf8.name; }
};

class DecodeUtf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(DecodeUtf8Test, GivesCodePointsAndReplacesWhatIsBroken) {
  EXPECT_EQ(engine::DecodeUtf8(GetParam().text), GetParam().codePoints);
}

// U+FFFD, Unicode's replacement character.
constexpr char32_t kReplacement = 0xFFFD;

// C3 A9 decodes as 3 * 64 + 0x29 = 0xE9. Of the broken rows, C0 AF is an overlong slash, ED A0 80
// would be the surrogate U+D800, and F4 90 80 80 would be 0x110000, one past the last code point.
// The stray byte's literal is split because the hex escape would otherwise take the letter a as
// another digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecodeUtf8Test,
    testing::Values(Utf8Case{"Ascii", "Hi\n", {U'H', U'i', U'\n'}},
                    Utf8Case{"TwoBytes", "\xC3\xA9", {0xE9}},
                    Utf8Case{"ThreeBytes", "\xE2\x82\xAC", {0x20AC}},
                    Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", {0x1F600}},
                    Utf8Case{"StrayContinuation",
                             "\x80"
                             "a",
                             {kReplacement, U'a'}},
                    Utf8Case{"Overlong", "\xC0\xAF", {kReplacement, kReplacement}},
                    Utf8Case{
                        "Surrogate", "\xED\xA0\x80", {kReplacement, kReplacement, kReplacement}},
                    Utf8Case{"BeyondUnicode",
                             "\xF4\x90\x80\x80",
                             {kReplacement, kReplacement, kReplacement, kReplacement}},
                    Utf8Case{"CutShort", "a\xE2\x82", {U'a', kReplacement, kReplacement}},
                    Utf8Case{"InvalidLead", "\xFF", {kReplacement}}),
    support::CaseName());

}  // namespace
