// Two twindle processes on one data folder: the second stops at once, the first plays on.

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/process.h"
#include "support/temp_data_folder.h"
#include "support/text_file.h"

namespace {

using namespace std::chrono_literals;

// Generous: a sanitizer build starts several times slower.
constexpr auto kPatience = 60s;

[[nodiscard]] std::string ReadIfPresent(const std::filesystem::path& path) {
  return std::filesystem::exists(path) ? support::ReadTextFile(path) : std::string();
}

// Whether `text` showed in the log before the game ended or the patience ran out.
[[nodiscard]] bool WaitForLogLine(const std::filesystem::path& log, std::string_view text,
                                  support::ChildProcess& game) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (ReadIfPresent(log).find(text) != std::string::npos) return true;
    if (game.WaitFor(0ms)) return false;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

[[nodiscard]] std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

TEST(DataFolderLockTest, ASecondTwindleOnTheSameFolderExitsAndTheFirstPlaysOn) {
  const support::TempDataFolder data;
  const std::filesystem::path log = data.At("twindle.log");
  support::ChildProcess first(
      {TWINDLE_EXECUTABLE, "--headless", "--seed", "1", "--data-dir", data.Path().string()});
  ASSERT_TRUE(WaitForLogLine(log, "Splash removed: the game has started", first))
      << first.Err() << ReadIfPresent(log);

  const auto second = support::RunProcess(
      {TWINDLE_EXECUTABLE, "--headless", "--frames", "1", "--data-dir", data.Path().string()});
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_EQ(second.err, "twindle: Another Twindle is using " + data.Path().string() + "\n");
  EXPECT_EQ(second.out, "");

  EXPECT_EQ(first.WaitFor(0ms), std::nullopt) << first.Err();
  EXPECT_EQ(Count(ReadIfPresent(log), "Twindle 0.1.0 starting"), 1U) << ReadIfPresent(log);
  ASSERT_EQ(::kill(first.Pid(), SIGTERM), 0);
  EXPECT_EQ(first.WaitFor(kPatience), 0) << first.Err();

  // The lock goes with the process that held it.
  const auto third = support::RunProcess(
      {TWINDLE_EXECUTABLE, "--headless", "--frames", "1", "--data-dir", data.Path().string()});
  EXPECT_EQ(third.exitCode, 0) << third.err;
}

}  // namespace
