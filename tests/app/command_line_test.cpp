/*
 * Feeds argument lists to the command line parser and checks the options, the exit code and the
 * printed text. Accepted arguments give a result with options; help, version and usage errors give
 * one without, and the exit code tells them apart, 0 for the first two and 2 for errors. Every
 * list goes through one helper, which adds the program name and captures both output streams.
 * Families of similar inputs are tables run by parameterized tests, so a new input usually needs
 * just one more row.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace {

// One parse together with what it printed, since errors are judged by their text as well as by the
// exit code.
struct Parsed {
  twindle::CommandLine result;
  std::string out;
  std::string err;
};

// Takes the arguments by value because the parser wants mutable char pointers, which need strings
// that live here until parsing is over.
Parsed ParseCapturing(std::vector<std::string> arguments) {
  // The program name has to go in before the pointers are taken: inserting moves the strings, and
  // pointers into short ones would be left dangling.
  arguments.insert(arguments.begin(), "twindle");
  std::vector<char*> pointers;
  for (auto& argument : arguments)
    pointers.push_back(argument.data());
  // gtest allows one capture per stream at a time, so both are ended below before the function
  // returns.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Parsed parsed{.result = twindle::ParseCommandLine(pointers)};
  parsed.out = testing::internal::GetCapturedStdout();
  parsed.err = testing::internal::GetCapturedStderr();
  return parsed;
}

// For tests that look at the result alone; the printed text is captured all the same and dropped,
// which keeps usage errors out of the test log.
twindle::CommandLine Parse(std::vector<std::string> arguments) {
  return ParseCapturing(std::move(arguments)).result;
}

TEST(CommandLineTest, ReadsEveryFlag) {
  const auto result = Parse({"--headless", "--frames", "600", "--seed", "42", "--data-dir",
                             "/tmp/twindle-x", "--build-type", "debug"});
  // Stops the test here if parsing was refused, since the lines below read through the optional.
  ASSERT_TRUE(result.options.has_value());
  EXPECT_TRUE(result.options->headless);
  EXPECT_EQ(result.options->frames, 600);
  EXPECT_EQ(result.options->seed, 42u);
  EXPECT_EQ(result.options->dataDir, std::filesystem::path("/tmp/twindle-x"));
  EXPECT_EQ(result.options->buildType, corvane::BuildType::Debug);
}

// Two separate parses, because recording and replaying in one run is a usage error, as the
// RecordAndReplayTogether case checks.
TEST(CommandLineTest, ReadsTheInputLogFlags) {
  const auto record = Parse({"--record-input", "run.log"});
  ASSERT_TRUE(record.options.has_value());
  EXPECT_EQ(record.options->recordInput, std::filesystem::path("run.log"));
  EXPECT_FALSE(record.options->replayInput.has_value());
  const auto replay = Parse({"--replay-input", "run.log"});
  ASSERT_TRUE(replay.options.has_value());
  EXPECT_EQ(replay.options->replayInput, std::filesystem::path("run.log"));
  EXPECT_FALSE(replay.options->recordInput.has_value());
}

TEST(CommandLineTest, ReadsTheAutoplayFlags) {
  const auto result = Parse({"--autoplay", "30", "--mistakes", "0.25", "--headless"});
  ASSERT_TRUE(result.options.has_value());
  EXPECT_EQ(result.options->autoplay, 30);
  EXPECT_EQ(result.options->mistakes, 0.25);
  // Autoplay without a share of mistakes means a share of 0.0, while autoplay itself has no
  // default and stays unset.
  const auto defaults = Parse({"--autoplay", "1"});
  ASSERT_TRUE(defaults.options.has_value());
  EXPECT_EQ(defaults.options->autoplay, 1);
  EXPECT_EQ(defaults.options->mistakes, 0.0);
  EXPECT_FALSE(Parse({}).options->autoplay.has_value());
}

// The share is compared for exact equality, so rows should use values a double holds exactly, such
// as 0.25 or 0.5.
struct MistakesCase {
  const char* name;
  std::string text;
  double share;

  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const MistakesCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class CommandLineMistakesTest : public testing::TestWithParam<MistakesCase> {};

TEST_P(CommandLineMistakesTest, TakesAShareFromZeroToOne) {
  // --autoplay comes along because --mistakes is refused without it.
  const auto result = Parse({"--autoplay", "2", "--mistakes", GetParam().text});
  ASSERT_TRUE(result.options.has_value());
  EXPECT_EQ(result.options->mistakes, GetParam().share);
}

// Both ends of the range belong to it. Digits may be missing on one side of the point but not on
// both: ".5" and "1." pass, while "." is among the exit cases below.
INSTANTIATE_TEST_SUITE_P(Shares, CommandLineMistakesTest,
                         testing::Values(MistakesCase{"Zero", "0", 0.0},
                                         MistakesCase{"One", "1", 1.0},
                                         MistakesCase{"OnePointZero", "1.0", 1.0},
                                         MistakesCase{"Quarter", "0.25", 0.25},
                                         MistakesCase{"LeadingPoint", ".5", 0.5},
                                         MistakesCase{"TrailingPoint", "1.", 1.0}),
                         support::CaseName());

// The address is kept as the text given. Other schemes are refused, as the ftp row of the bad
// values shows.
TEST(CommandLineTest, ReadsTheRemoteConfigUrl) {
  const auto result = Parse({"--config-url", "https://example.org/config.json"});
  ASSERT_TRUE(result.options.has_value());
  EXPECT_EQ(result.options->configUrl, "https://example.org/config.json");
  EXPECT_FALSE(Parse({}).options->configUrl.has_value());
}

TEST(CommandLineTest, ReadsTheDemoAndTheStateHashFlags) {
  const auto result = Parse({"--demo", "motion", "--state-hash"});
  ASSERT_TRUE(result.options.has_value());
  EXPECT_EQ(result.options->demo, "motion");
  EXPECT_TRUE(result.options->stateHash);
}

// One flag sets two options, the demo to open and the area within it. That is why combining it
// with --demo is an error rather than a matter of which comes last.
TEST(CommandLineTest, ShowingAnAreaPlaysTheAreaDemoWithItsId) {
  const auto result = Parse({"--show-area", "Area_7"});
  ASSERT_TRUE(result.options.has_value());
  EXPECT_EQ(result.options->demo, "area");
  EXPECT_EQ(result.options->showArea, "Area_7");
  EXPECT_FALSE(Parse({}).options->showArea.has_value());
}

// Works as for an area: the name goes into its own option and the demo is chosen along with it.
TEST(CommandLineTest, ShowingAFigurePlaysTheFigureDemoWithItsName) {
  const auto result = Parse({"--show-figure", "Cat"});
  ASSERT_TRUE(result.options.has_value());
  EXPECT_EQ(result.options->demo, "figure");
  EXPECT_EQ(result.options->showFigure, "Cat");
  EXPECT_FALSE(Parse({}).options->showFigure.has_value());
}

TEST(CommandLineTest, ShowingAWindowPlaysTheWindowDemoWithItsName) {
  const auto result = Parse({"--show-window", "HomeWindow"});
  ASSERT_TRUE(result.options.has_value());
  EXPECT_EQ(result.options->demo, "window");
  EXPECT_EQ(result.options->showWindow, "HomeWindow");
  EXPECT_FALSE(Parse({}).options->showWindow.has_value());
}

// The build type is left out here because its default depends on how the test was compiled; the
// next test covers it.
TEST(CommandLineTest, DefaultsLeaveEverythingUnset) {
  const auto result = Parse({});
  ASSERT_TRUE(result.options.has_value());
  EXPECT_FALSE(result.options->headless);
  EXPECT_FALSE(result.options->frames.has_value());
  EXPECT_FALSE(result.options->seed.has_value());
  EXPECT_FALSE(result.options->dataDir.has_value());
  EXPECT_FALSE(result.options->demo.has_value());
  EXPECT_FALSE(result.options->stateHash);
}

// Assertions are on exactly in CMake's Debug build, which is the one that starts the debug
// modules unless told otherwise.
TEST(CommandLineTest, TheModulesFollowTheCompiledBuildUnlessTheFlagSaysOtherwise) {
#ifdef NDEBUG
  constexpr corvane::BuildType kCompiled = corvane::BuildType::Release;
#else
  constexpr corvane::BuildType kCompiled = corvane::BuildType::Debug;
#endif
  // The parser and this test must be compiled with the same NDEBUG setting, or the two defaults
  // would disagree.
  EXPECT_EQ(Parse({}).options->buildType, kCompiled);
  EXPECT_EQ(Parse({"--build-type", "release"}).options->buildType, corvane::BuildType::Release);
  EXPECT_EQ(Parse({"--build-type", "debug"}).options->buildType, corvane::BuildType::Debug);
}

// A flag that a row does not give is expected as nullopt, so a row for --frames also checks that
// the seed stays unset, and the other way round.
struct NumberCase {
  const char* name;
  std::vector<std::string> arguments;
  std::optional<std::int64_t> frames;
  std::optional<std::uint64_t> seed;

  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const NumberCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class CommandLineNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(CommandLineNumberTest, TakesDecimalWholeNumbersAcrossTheirRange) {
  const auto result = Parse(GetParam().arguments);
  ASSERT_TRUE(result.options.has_value());
  EXPECT_EQ(result.options->frames, GetParam().frames);
  EXPECT_EQ(result.options->seed, GetParam().seed);
}

// The largest values are the edges of the ranges: 2147483647 is the top of a signed 32-bit
// integer, although frames are compared as 64-bit, and 18446744073709551615 is 2^64 - 1. "0" and
// "10" pass as seeds while "00" and "010" fail below, so the rule is about leading zeros, not
// zeros as such.
INSTANTIATE_TEST_SUITE_P(
    Numbers, CommandLineNumberTest,
    testing::Values(NumberCase{"OneFrame", {"--frames", "1"}, 1, std::nullopt},
                    NumberCase{"MostFrames", {"--frames", "2147483647"}, 2147483647, std::nullopt},
                    NumberCase{"SeedZero", {"--seed", "0"}, std::nullopt, 0u},
                    NumberCase{"SeedTen", {"--seed", "10"}, std::nullopt, 10u},
                    NumberCase{"LargestSeed",
                               {"--seed", "18446744073709551615"},
                               std::nullopt,
                               18446744073709551615u},
                    NumberCase{"EqualsForm", {"--frames=600", "--seed=7"}, 600, 7u}),
    support::CaseName());

// One line saying what went wrong and one pointing to the help: the usage itself would push the
// error off the screen.
TEST(CommandLineTest, ABadValueSaysWhatIsExpectedAndWhereHelpIs) {
  // The line is the first one on the error stream, without its line break; the loop adds the break
  // and the pointer to the help.
  struct Case {
    std::vector<std::string> arguments;
    std::string line;
  };
  // The value is quoted back exactly as typed, so "010" must not turn into 10 or 8. "nan" needs
  // its own row because every ordered comparison with it is false, so a check for below 0 or above
  // 1 alone would let it through. "5e-1" equals 0.5, which is in range, but the exponent form is
  // refused.
  const Case cases[] = {
      {{"--frames", "abc"},
       R"(twindle: --frames: expected a whole number from 1 to 2147483647, got "abc")"},
      {{"--seed", "010"},
       R"(twindle: --seed: expected a whole number from 0 to 18446744073709551615, got "010")"},
      {{"--config-url", "ftp://example.org/config.json"},
       R"(twindle: --config-url: expected an http:// or https:// URL, got "ftp://example.org/config.json")"},
      {{"--seed", "18446744073709551616"},
       "twindle: --seed: expected a whole number from 0 to 18446744073709551615, got "
       R"("18446744073709551616")"},
      {{"--autoplay", "0"},
       R"(twindle: --autoplay: expected a whole number from 1 to 2147483647, got "0")"},
      {{"--autoplay", "5", "--mistakes", "1.5"},
       R"(twindle: --mistakes: expected a number from 0 to 1, got "1.5")"},
      {{"--autoplay", "5", "--mistakes", "-0.1"},
       R"(twindle: --mistakes: expected a number from 0 to 1, got "-0.1")"},
      {{"--autoplay", "5", "--mistakes", "nan"},
       R"(twindle: --mistakes: expected a number from 0 to 1, got "nan")"},
      {{"--autoplay", "5", "--mistakes", "5e-1"},
       R"(twindle: --mistakes: expected a number from 0 to 1, got "5e-1")"},
      {{"--mistakes", "0.5"}, "twindle: --mistakes requires --autoplay"},
  };
  // The error stream is compared as a whole, so additional output fails the test, and standard
  // output must stay empty.
  for (const Case& testCase : cases) {
    const Parsed parsed = ParseCapturing(testCase.arguments);
    EXPECT_EQ(parsed.result.exitCode, 2) << testCase.line;
    EXPECT_EQ(parsed.err, testCase.line + "\nTry 'twindle --help' for more.\n");
    EXPECT_EQ(parsed.out, "");
  }
}

// Covers an unknown flag, a stray word, a missing value and an unknown choice. Only the shape is
// fixed, prefix, help line and two line breaks, so the wording between may change freely.
TEST(CommandLineTest, AnyUsageErrorIsTwoLines) {
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {"--bogus"}, {"play"}, {"--frames"}, {"--build-type", "beta"}}) {
    const Parsed parsed = ParseCapturing(arguments);
    EXPECT_EQ(parsed.result.exitCode, 2) << arguments[0];
    EXPECT_TRUE(parsed.err.starts_with("twindle: ")) << parsed.err;
    EXPECT_TRUE(parsed.err.ends_with("\nTry 'twindle --help' for more.\n")) << parsed.err;
    EXPECT_EQ(std::count(parsed.err.begin(), parsed.err.end(), '\n'), 2) << parsed.err;
  }
}

// The data folder holds no saves yet.
TEST(CommandLineTest, HelpNamesWhatTheDataFolderHolds) {
  const Parsed parsed = ParseCapturing({"--help"});
  // The text is checked up to the opening bracket only, so what follows it in the help is left
  // open.
  EXPECT_NE(parsed.out.find("Folder for settings and the log ("), std::string::npos) << parsed.out;
}

// The exit code is the whole expectation of a row; which message goes with it is checked by the
// tests above.
struct ExitCase {
  const char* name;
  std::vector<std::string> arguments;
  int exitCode;

  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const ExitCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class CommandLineExitTest : public testing::TestWithParam<ExitCase> {};

// Options must be empty even for --help and --version, which succeed: a caller that finds no
// options has nothing to start and just exits with the code.
TEST_P(CommandLineExitTest, ExitsWithoutStarting) {
  const auto result = Parse(GetParam().arguments);
  EXPECT_FALSE(result.options.has_value());
  EXPECT_EQ(result.exitCode, GetParam().exitCode);
}

// Many number rows are forms that common conversion functions accept: strtol skips the space in "
// 5", takes "+5", and in automatic base reads "010" as 8 and "0x10" as 16. "2147483648" is one
// above the frame limit. The seed of 309 nines is too large even for a double, so a detour through
// floating point would overflow as well.
INSTANTIATE_TEST_SUITE_P(
    Flags, CommandLineExitTest,
    testing::Values(
        ExitCase{"Help", {"--help"}, 0}, ExitCase{"Version", {"--version"}, 0},
        ExitCase{"UnknownFlag", {"--bogus"}, 2},
        ExitCase{"FramesNotANumber", {"--frames", "many"}, 2},
        ExitCase{"FramesZero", {"--frames", "0"}, 2},
        ExitCase{"FramesNegative", {"--frames", "-3"}, 2},
        ExitCase{"FramesMissingValue", {"--frames"}, 2},
        ExitCase{"FramesOctal", {"--frames", "010"}, 2},
        ExitCase{"FramesHex", {"--frames", "0x10"}, 2},
        ExitCase{"FramesPlusSign", {"--frames", "+5"}, 2},
        ExitCase{"FramesFraction", {"--frames", "1.5"}, 2},
        ExitCase{"FramesExponent", {"--frames", "1e3"}, 2},
        ExitCase{"FramesSpace", {"--frames", " 5"}, 2},
        ExitCase{"FramesEmpty", {"--frames", ""}, 2},
        ExitCase{"FramesBeyondInt", {"--frames", "2147483648"}, 2},
        ExitCase{"SeedNegative", {"--seed", "-1"}, 2}, ExitCase{"SeedOctal", {"--seed", "010"}, 2},
        ExitCase{"SeedZeros", {"--seed", "00"}, 2}, ExitCase{"SeedHex", {"--seed", "0x1f"}, 2},
        ExitCase{"SeedBeyond64Bits", {"--seed", "18446744073709551616"}, 2},
        ExitCase{"SeedFarBeyond64Bits", {"--seed", std::string(309, '9')}, 2},
        ExitCase{"StrayArgument", {"play"}, 2},
        ExitCase{"UnknownBuildType", {"--build-type", "beta"}, 2},
        ExitCase{"RecordAndReplayTogether", {"--record-input", "a", "--replay-input", "b"}, 2},
        ExitCase{"AutoplayMissingValue", {"--autoplay"}, 2},
        ExitCase{"AutoplayNotANumber", {"--autoplay", "all"}, 2},
        ExitCase{"AutoplayNegative", {"--autoplay", "-1"}, 2},
        ExitCase{"AutoplayFraction", {"--autoplay", "2.5"}, 2},
        ExitCase{"AutoplayAndReplay", {"--autoplay", "3", "--replay-input", "run.log"}, 2},
        ExitCase{"AutoplayAndDemo", {"--autoplay", "3", "--demo", "motion"}, 2},
        ExitCase{"AutoplayAndShowArea", {"--autoplay", "3", "--show-area", "Area_1"}, 2},
        ExitCase{"MistakesWithoutAutoplay", {"--mistakes", "0.5"}, 2},
        ExitCase{"MistakesEmpty", {"--autoplay", "3", "--mistakes", ""}, 2},
        ExitCase{"MistakesJustAPoint", {"--autoplay", "3", "--mistakes", "."}, 2},
        ExitCase{"MistakesInfinite", {"--autoplay", "3", "--mistakes", "inf"}, 2},
        ExitCase{"MistakesMissingValue", {"--autoplay", "3", "--mistakes"}, 2},
        ExitCase{"ReplayMissingValue", {"--replay-input"}, 2}),
    support::CaseName());

// A second table for the same suite, which gtest allows as long as its prefix differs. Each --show
// flag picks a demo of its own, so two of them, or one next to --demo, contradict each other and
// are refused.
INSTANTIATE_TEST_SUITE_P(
    DemoFlags, CommandLineExitTest,
    testing::Values(
        ExitCase{"UnknownDemo", {"--demo", "spin"}, 2}, ExitCase{"DemoMissingName", {"--demo"}, 2},
        ExitCase{"ShowAreaAndDemo", {"--show-area", "Area_1", "--demo", "motion"}, 2},
        ExitCase{"ShowAreaMissingId", {"--show-area"}, 2},
        ExitCase{"ShowFigureAndArea", {"--show-figure", "Cat", "--show-area", "Area_1"}, 2},
        ExitCase{"ShowFigureMissingName", {"--show-figure"}, 2},
        ExitCase{"ShowWindowAndFigure", {"--show-window", "HomeWindow", "--show-figure", "Cat"}, 2},
        ExitCase{"ShowWindowMissingName", {"--show-window"}, 2}),
    support::CaseName());

}  // namespace
