// The first level in its window on a virtual X server, played with real clicks: Play, the left
// half, then its partner, and the level completes. The points are where the bot pressed in a
// headless run of the same seed and screen, read back from its input log: where a person sees
// the button and the two halves.

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "engine/loop/input_log.h"
#include "engine/loop/screen.h"
#include "engine/storage/disk_file_system.h"
#include "support/child_process.h"
#include "support/process.h"
#include "support/temp_data_folder.h"
#include "support/text_file.h"
#include "window/x11_close_request.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 30s;
constexpr std::string_view kSeed = "3";
constexpr std::string_view kStarted = "Game Status changed to <color=blue>LevelStarted";
constexpr std::string_view kCompleted = "Game Status changed to <color=blue>LevelCompleted";

std::vector<std::string> GameArguments(const support::TempDataFolder& data) {
  std::vector<std::string> arguments = {TWINDLE_EXECUTABLE, "--seed", std::string(kSeed),
                                        "--data-dir", data.Path().string()};
  if (const char* assets = std::getenv("TWINDLE_ASSETS_DIR")) {
    arguments.insert(arguments.end(), {"--assets-dir", assets});
  }
  return arguments;
}

// Where the bot pressed, in order, in screen pixels (origin bottom left).
std::vector<glm::vec2> BotPresses() {
  const support::TempDataFolder data;
  const std::string inputLog = data.At("bot.log").string();
  std::vector<std::string> arguments = GameArguments(data);
  arguments.insert(arguments.end(), {"--headless", "--autoplay", "1", "--record-input", inputLog});
  const support::ProcessResult played = support::RunProcess(arguments);
  EXPECT_EQ(played.exitCode, 0) << played.out << played.err;
  std::vector<glm::vec2> presses;
  engine::DiskFileSystem files;
  for (const engine::InputLogFrame& frame : engine::ReadInputLog(files, inputLog).frames) {
    for (const engine::InputEvent& event : frame.events) {
      const auto* pointer = std::get_if<engine::PointerEvent>(&event);
      if (pointer != nullptr && pointer->phase == engine::PointerPhase::Down)
        presses.push_back(pointer->position);
    }
  }
  return presses;
}

bool LogHas(const support::TempDataFolder& data, std::string_view text) {
  return support::ReadTextFile(data.At("twindle.log")).find(text) != std::string::npos;
}

// A real click at a screen point (origin bottom left; the window's run down from the top).
bool Click(Window window, glm::vec2 point) {
  const int x = static_cast<int>(point.x);
  const int y = engine::Screen::kDefaultHeight - static_cast<int>(point.y);
  return support::RunProcess({"xdotool", "mousemove", "--window", std::to_string(window),
                              std::to_string(x), std::to_string(y), "click", "1"})
             .exitCode == 0;
}

// Clicks until the log shows `text`, or the patience runs out.
bool ClickUntil(Window window, glm::vec2 point, const support::TempDataFolder& data,
                std::string_view text) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (!Click(window, point)) return false;
    for (int look = 0; look < 20; ++look) {
      std::this_thread::sleep_for(50ms);
      if (LogHas(data, text)) return true;
    }
  }
  return false;
}

TEST(TutorialWindowTest, ClickingTheFirstHalfAndItsPartnerCompletesTheLevel) {
  const std::vector<glm::vec2> presses = BotPresses();
  // Play, the left half, its partner.
  ASSERT_GE(presses.size(), 3u);

  const support::TempDataFolder data;
  support::ChildProcess game(GameArguments(data));
  const support::ProcessResult search = support::RunProcess(
      {"timeout", "30", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^Twindle$"});
  ASSERT_EQ(search.exitCode, 0) << "no window named Twindle appeared";
  Window window = 0;
  std::istringstream(search.out) >> window;
  ASSERT_NE(window, 0u) << search.out;

  // A window just shown may not take input yet, and the splash may still be up.
  ASSERT_TRUE(ClickUntil(window, presses[0], data, kStarted)) << "Play did not start the level\n"
                                                              << game.Out() << game.Err();
  // As a person would: look, tap the half, watch it rise, tap its partner.
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(Click(window, presses[1]));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(Click(window, presses[2]));
  bool completed = false;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!completed && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(100ms);
    completed = LogHas(data, kCompleted);
  }
  ASSERT_TRUE(window_test::RequestClose(window)) << "cannot reach the X server";
  const std::optional<int> exitCode = game.WaitFor(kPatience);
  ASSERT_TRUE(exitCode.has_value()) << "the game did not end";
  EXPECT_EQ(*exitCode, 0) << game.Out() << game.Err();
  EXPECT_TRUE(completed) << "the tutorial level did not complete\n"
                         << support::ReadTextFile(data.At("twindle.log"));
}

}  // namespace
