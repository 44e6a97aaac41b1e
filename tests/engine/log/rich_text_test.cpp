/*
 * Pins down how markup such as <color=red> and <b> is turned into terminal escapes, removed, or
 * cut into styled runs. One table of inputs feeds both the conversion and the stripping tests, and
 * a second one feeds the splitting tests. Random inputs then tie the three functions together: the
 * converted text without its escapes, and the runs joined up, must each equal the stripped text.
 * The generators have fixed seeds, so a failing round comes back on every run.
 */
#include "engine/log/rich_text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace {

using namespace std::string_view_literals;

// One input with the expected result of both functions. The views point at string literals, which
// live as long as the program. A literal with a NUL inside needs the sv suffix, since a view made
// from a plain char pointer ends at the first NUL.
struct Case {
  const char* name;
  std::string_view input;
  std::string_view ansi;
  std::string_view stripped;
};

// The sequence 38;2;r;g;b sets a 24-bit text colour, so red 255,0,0 is written out in decimal.
constexpr std::string_view kRed = "\x1b[38;2;255;0;0m";
constexpr std::string_view kBlue = "\x1b[38;2;0;0;255m";

// Written out in full so each expectation reads as the bytes a terminal gets.
const Case kCases[] = {
    {"Empty", "", "", ""},
    {"PlainText", "hello world", "hello world", "hello world"},
    {"NamedColour", "<color=blue>x</color>", "\x1b[38;2;0;0;255mx\x1b[0m", "x"},
    {"NameIgnoresCase", "<color=ReD>x</color>", "\x1b[38;2;255;0;0mx\x1b[0m", "x"},
    {"Hex", "<color=#FF8000>x</color>", "\x1b[38;2;255;128;0mx\x1b[0m", "x"},
    {"HexLowerCase", "<color=#0a0b0c>x</color>", "\x1b[38;2;10;11;12mx\x1b[0m", "x"},
    {"HexAlphaIgnored", "<color=#00FF0080>x</color>", "\x1b[38;2;0;255;0mx\x1b[0m", "x"},
    {"NestedColourRestoresOuter", "<color=red>a<color=blue>b</color>c</color>d",
     "\x1b[38;2;255;0;0ma\x1b[38;2;0;0;255mb\x1b[38;2;255;0;0mc\x1b[0md", "abcd"},
    {"Bold", "a<b>b</b>c", "a\x1b[1mb\x1b[0mc", "abc"},
    {"Italic", "<i>a</i>", "\x1b[3ma\x1b[0m", "a"},
    {"ItalicInsideBold", "<b><i>a</i>b</b>", "\x1b[1m\x1b[3ma\x1b[0m\x1b[1mb\x1b[0m", "ab"},
    {"NestedBoldStaysBold", "<b>a<b>b</b>c</b>", "\x1b[1mabc\x1b[0m", "abc"},
    {"ColourInsideBoldKeepsBold", "<b><color=red>a</color>b</b>",
     "\x1b[1m\x1b[38;2;255;0;0ma\x1b[0m\x1b[1mb\x1b[0m", "ab"},
    {"BoldInsideColourKeepsColour", "<color=red><b>a</b>b</color>",
     "\x1b[38;2;255;0;0m\x1b[1ma\x1b[0m\x1b[38;2;255;0;0mb\x1b[0m", "ab"},
    {"ClosedOutOfOrder", "<b><color=blue>a</b>b</color>",
     "\x1b[1m\x1b[38;2;0;0;255ma\x1b[0m\x1b[38;2;0;0;255mb\x1b[0m", "ab"},
    {"SizeHasNoTerminalForm", "<size=24>big</size>", "big", "big"},
    {"OpenAtEndIsReset", "<color=red>a", "\x1b[38;2;255;0;0ma\x1b[0m", "a"},
    {"BoldOpenAtEndIsReset", "<b>a", "\x1b[1ma\x1b[0m", "a"},
    {"UnmatchedClosingColourDropped", "a</color>b", "ab", "ab"},
    {"UnmatchedClosingBoldDropped", "a</b></i></size>b", "ab", "ab"},
    {"GenericTypeKept", "List<int>", "List<int>", "List<int>"},
    {"UnknownTagKept", "<u>x</u>", "<u>x</u>", "<u>x</u>"},
    {"ComparisonKept", "a < b > c", "a < b > c", "a < b > c"},
    {"EmptyColourKept", "<color=>x", "<color=>x", "<color=>x"},
    {"ShortHexKept", "<color=#12>x", "<color=#12>x", "<color=#12>x"},
    {"BadHexDigitKept", "<color=#GG0000>x", "<color=#GG0000>x", "<color=#GG0000>x"},
    {"UnknownNameKept", "<color=teal>x", "<color=teal>x", "<color=teal>x"},
    {"UnclosedTagKept", "<color=red", "<color=red", "<color=red"},
    {"BadSizeKept", "<size=>a<size=x>", "<size=>a<size=x>", "<size=>a<size=x>"},
    {"UpperCaseTagKept", "<B>x</B>", "<B>x</B>", "<B>x</B>"},
    {"SpaceInTagKept", "<b >x", "<b >x", "<b >x"},
    {"LoneAngleBrackets", "<<>>", "<<>>", "<<>>"},
    {"AngleBeforeTag", "<<b>x</b>", "<\x1b[1mx\x1b[0m", "<x"},
    {"TextInsideColourKeptAsWritten", "<color=red>List<int></color>",
     "\x1b[38;2;255;0;0mList<int>\x1b[0m", "List<int>"},
    {"EmbeddedNul", "a\0<b>c</b>"sv, "a\0\x1b[1mc\x1b[0m"sv, "a\0c"sv},
};

class RichTextConversion : public testing::TestWithParam<Case> {};

// The reset "\x1b[0m" clears every style at once, so closing one of several open styles must
// switch the others on again: "<b><i>a</i>b</b>" gives bold, italic, "a", reset, bold, "b", reset.
// Returning from an inner colour to an outer one needs no reset, because the new colour replaces
// the old.
TEST_P(RichTextConversion, ToAnsi) {
  EXPECT_EQ(engine::RichTextToAnsi(GetParam().input), GetParam().ansi);
}

// Well-formed known tags vanish even when unmatched, as in "a</color>b". Anything malformed or
// unknown, such as "<color=#12>" or "<u>", is text and stays.
TEST_P(RichTextConversion, Strip) {
  EXPECT_EQ(engine::StripRichText(GetParam().input), GetParam().stripped);
}

INSTANTIATE_TEST_SUITE_P(RichText, RichTextConversion, testing::ValuesIn(kCases),
                         support::CaseName());

TEST(RichTextColours, EveryNameHasItsColour) {
  struct NameCase {
    std::string_view name;
    std::string_view sequence;
  };
  // Green is 0,128,0 and lime is the full 0,255,0, as in CSS. Both spellings of grey are accepted,
  // cyan and aqua are the same colour, and the entries with capitals show that case is ignored.
  const NameCase names[] = {
      {"black", "\x1b[38;2;0;0;0m"},
      {"white", "\x1b[38;2;255;255;255m"},
      {"red", kRed},
      {"green", "\x1b[38;2;0;128;0m"},
      {"blue", kBlue},
      {"yellow", "\x1b[38;2;255;255;0m"},
      {"cyan", "\x1b[38;2;0;255;255m"},
      {"magenta", "\x1b[38;2;255;0;255m"},
      {"orange", "\x1b[38;2;255;165;0m"},
      {"grey", "\x1b[38;2;128;128;128m"},
      {"GRAY", "\x1b[38;2;128;128;128m"},
      {"lime", "\x1b[38;2;0;255;0m"},
      {"purple", "\x1b[38;2;128;0;128m"},
      {"brown", "\x1b[38;2;165;42;42m"},
      {"Aqua", "\x1b[38;2;0;255;255m"},
  };
  for (const NameCase& entry : names) {
    SCOPED_TRACE(entry.name);
    const std::string text = "<color=" + std::string(entry.name) + ">x</color>";
    EXPECT_EQ(engine::RichTextToAnsi(text), std::string(entry.sequence) + "x\x1b[0m");
    EXPECT_EQ(engine::StripRichText(text), "x");
  }
}

// Removes "\x1b[...m" sequences; the inputs below never contain an escape of their own.
// Up to `maxLength` draws, each a letter of `alphabet` or, one time in four, a whole piece of tag.
std::string RandomRichText(std::mt19937& random, std::string_view alphabet,
                           std::span<const std::string_view> pieces, int maxLength) {
  std::string text;
  // The remainder gives 0 to maxLength - 1 draws, so maxLength must be above zero and an empty
  // text can occur. A piece counts as one draw, so the text may have more characters than
  // maxLength.
  const int length = static_cast<int>(random() % static_cast<unsigned>(maxLength));
  for (int index = 0; index < length; ++index) {
    // Single letters would rarely spell a tag by chance; whole pieces make valid and nearly valid
    // tags common.
    if (random() % 4 == 0) {
      text += pieces[random() % pieces.size()];
    } else {
      text += alphabet[random() % alphabet.size()];
    }
  }
  return text;
}

// On an escape the index jumps to the closing 'm' and the loop's increment steps past it: in
// "\x1b[1mx" it goes from 0 to 3, then on to 4, the "x". An escape with no 'm' after it ends the
// copy.
std::string WithoutAnsi(std::string_view text) {
  std::string plain;
  for (std::size_t index = 0; index < text.size(); ++index) {
    if (text[index] != '\x1b') {
      plain += text[index];
      continue;
    }
    index = text.find('m', index);
    if (index == std::string_view::npos) break;
  }
  return plain;
}

// Both functions must agree on what a tag is, on any input: the converted text minus its
// escapes is the stripped text.
TEST(RichTextRandomInput, ConversionAndStrippingAgree) {
  // The sv suffix keeps the NUL near the end, which would otherwise cut the alphabet short. The
  // byte 0xff never occurs in valid UTF-8, so broken text is covered too.
  constexpr std::string_view kAlphabet = "<>/=#bicolrsize0123456789abcdefABCDEF \n\0\xff"sv;
  // Several pieces are halves of a tag, so that "<color=" and "red>" can meet and form one, or
  // stay apart and remain text.
  const std::string_view pieces[] = {"<color=", "</color>", "<b>",  "</b>",    "<i>",
                                     "</i>",    "<size=",   "red>", "#ff0000", "</size>"};
  std::mt19937 random(12345);
  for (int round = 0; round < 2000; ++round) {
    const std::string text = RandomRichText(random, kAlphabet, pieces, 64);
    SCOPED_TRACE(testing::PrintToString(text));
    const std::string stripped = engine::StripRichText(text);
    EXPECT_EQ(WithoutAnsi(engine::RichTextToAnsi(text)), stripped);
    EXPECT_LE(stripped.size(), text.size());
  }
}

// Holds the fields of an engine run that these tests compare, with its own equality and printing.
// An empty colour means that no colour tag is in force.
struct ExpectedRun {
  std::string text;
  std::optional<std::array<std::uint8_t, 4>> colour;
  bool bold = false;

  friend bool operator==(const ExpectedRun&, const ExpectedRun&) = default;
  friend void PrintTo(const ExpectedRun& run, std::ostream* out) {
    *out << '"' << run.text << '"';
    // The int casts make the parts print as numbers; a uint8_t would be streamed as a character.
    if (run.colour) {
      *out << " #" << int((*run.colour)[0]) << ',' << int((*run.colour)[1]) << ','
           << int((*run.colour)[2]) << ',' << int((*run.colour)[3]);
    }
    if (run.bold) *out << " bold";
  }
};

using Colour = std::array<std::uint8_t, 4>;
// A colour name gives no alpha, which is expected to come out as 255. Splitting does keep the
// alpha of a hex colour: the 80 in "#0000FF80" becomes 128, while the terminal form ignores it.
constexpr Colour kRedRun{255, 0, 0, 255};
constexpr Colour kBlueRun{0, 0, 255, 255};

struct SplitCase {
  const char* name;
  std::string_view input;
  std::vector<ExpectedRun> runs;
};

class RichTextSplitting : public testing::TestWithParam<SplitCase> {};

// Only text with a different style starts a new run. In "a<b></b>b<color=red></color>c" the tags
// enclose nothing, so the result is the single run "abc"; "<b>a</b><b>b</b>" joins into one bold
// "ab".
TEST_P(RichTextSplitting, CutsWhereTheStyleChanges) {
  std::vector<ExpectedRun> runs;
  for (const engine::RichTextRun& run : engine::SplitRichText(GetParam().input))
    runs.push_back({run.text, run.colour, run.bold});
  EXPECT_EQ(runs, GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextSplitting,
    testing::Values(
        SplitCase{"Empty", "", {}}, SplitCase{"Plain", "250 coins", {{"250 coins"}}},
        SplitCase{"ColouredWord", "<color=red>250</color> coins", {{"250", kRedRun}, {" coins"}}},
        SplitCase{"HexWithAlpha", "<color=#0000FF80>x</color>", {{"x", Colour{0, 0, 255, 128}}}},
        SplitCase{"NestedColourReturnsToOuter",
                  "<color=red>a<color=blue>b</color>c</color>d",
                  {{"a", kRedRun}, {"b", kBlueRun}, {"c", kRedRun}, {"d"}}},
        SplitCase{"BoldInsideColour",
                  "<color=red>a<b>b</b></color>",
                  {{"a", kRedRun}, {"b", kRedRun, true}}},
        SplitCase{"EmptyTagsLeaveNoRun", "a<b></b>b<color=red></color>c", {{"abc"}}},
        SplitCase{"SameStyleAgainJoins", "<b>a</b><b>b</b>", {{"ab", std::nullopt, true}}},
        SplitCase{"UnknownTagsAreText", "List<int> <size=40>x</size>", {{"List<int> x"}}},
        SplitCase{"StrayClosingTagsDropped", "</color>a</b>", {{"a"}}},
        SplitCase{"UnclosedColourRunsToTheEnd", "<color=blue>a b", {{"a b", kBlueRun}}}),
    support::CaseName());

// Joined, the runs are the stripped text, on any input.
TEST(RichTextRandomInput, SplittingAndStrippingAgree) {
  constexpr std::string_view kAlphabet = "<>/=#bcolr0123456789abcdef \n\xff"sv;
  const std::string_view pieces[] = {"<color=", "</color>", "<b>", "</b>", "red>", "#ff0000>"};
  std::mt19937 random(54321);
  for (int round = 0; round < 2000; ++round) {
    const std::string text = RandomRichText(random, kAlphabet, pieces, 48);
    SCOPED_TRACE(testing::PrintToString(text));
    std::string joined;
    for (const engine::RichTextRun& run : engine::SplitRichText(text)) {
      // An empty run would leave the joined text unchanged, so it needs a check of its own.
      EXPECT_FALSE(run.text.empty());
      joined += run.text;
    }
    EXPECT_EQ(joined, engine::StripRichText(text));
  }
}

TEST(RichTextRandomInput, LongRunsOfBracketsStayText) {
  // Each bracket might begin a tag and none does, so all 100000 must come back. Recursion per
  // bracket would show up here as a very deep stack.
  const std::string brackets(100000, '<');
  EXPECT_EQ(engine::StripRichText(brackets), brackets);
  EXPECT_EQ(engine::RichTextToAnsi(brackets), brackets);
}

}  // namespace
