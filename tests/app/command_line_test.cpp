#include "app/command_line.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace {

twindle::CommandLine Parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "twindle");
  std::vector<char*> pointers;
  for (auto& argument : arguments)
    pointers.push_back(argument.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  twindle::CommandLine result = twindle::ParseCommandLine(pointers);
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  return result;
}

TEST(CommandLineTest, ReadsEveryFlag) {
  const auto result = Parse({"--headless", "--frames", "600", "--seed", "42", "--data-dir",
                             "/tmp/twindle-x", "--build-type", "debug"});
  ASSERT_TRUE(result.options.has_value());
  EXPECT_TRUE(result.options->headless);
  EXPECT_EQ(result.options->frames, 600);
  EXPECT_EQ(result.options->seed, 42u);
  EXPECT_EQ(result.options->dataDir, std::filesystem::path("/tmp/twindle-x"));
  EXPECT_EQ(result.options->buildType, corvane::BuildType::Debug);
}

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

TEST(CommandLineTest, DefaultsLeaveEverythingUnset) {
  const auto result = Parse({});
  ASSERT_TRUE(result.options.has_value());
  EXPECT_FALSE(result.options->headless);
  EXPECT_FALSE(result.options->frames.has_value());
  EXPECT_FALSE(result.options->seed.has_value());
  EXPECT_FALSE(result.options->dataDir.has_value());
  EXPECT_EQ(result.options->buildType, corvane::BuildType::Release);
}

struct ExitCase {
  const char* name;
  std::vector<std::string> arguments;
  int exitCode;

  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const ExitCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class CommandLineExitTest : public testing::TestWithParam<ExitCase> {};

TEST_P(CommandLineExitTest, ExitsWithoutStarting) {
  const auto result = Parse(GetParam().arguments);
  EXPECT_FALSE(result.options.has_value());
  EXPECT_EQ(result.exitCode, GetParam().exitCode);
}

INSTANTIATE_TEST_SUITE_P(Flags, CommandLineExitTest,
                         testing::Values(ExitCase{"Help", {"--help"}, 0},
                                         ExitCase{"Version", {"--version"}, 0},
                                         ExitCase{"UnknownFlag", {"--bogus"}, 2},
                                         ExitCase{"FramesNotANumber", {"--frames", "many"}, 2},
                                         ExitCase{"FramesZero", {"--frames", "0"}, 2},
                                         ExitCase{"FramesNegative", {"--frames", "-3"}, 2},
                                         ExitCase{"FramesMissingValue", {"--frames"}, 2},
                                         ExitCase{"SeedNegative", {"--seed", "-1"}, 2},
                                         ExitCase{"StrayArgument", {"play"}, 2},
                                         ExitCase{"UnknownBuildType", {"--build-type", "beta"}, 2},
                                         ExitCase{"RecordAndReplayTogether",
                                                  {"--record-input", "a", "--replay-input", "b"},
                                                  2},
                                         ExitCase{"ReplayMissingValue", {"--replay-input"}, 2}),
                         support::CaseName());

}  // namespace
