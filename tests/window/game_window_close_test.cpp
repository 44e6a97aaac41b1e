// The real game in its window on a virtual X server, closed the way a window manager closes
// windows.

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/process.h"
#include "support/temp_data_folder.h"
#include "window/x11_close_request.h"

namespace {

using namespace std::chrono_literals;

std::string Describe(const support::ChildProcess& game) {
  return "game output:\n" + game.Out() + game.Err();
}

// The real game started in its window, and the window's X id once it is visible.
class GameWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> arguments = {TWINDLE_EXECUTABLE, "--data-dir",
                                          dataFolder.Path().string()};
    // The test environment names the source tree's assets: build folders need not sit inside it.
    if (const char* assets = std::getenv("TWINDLE_ASSETS_DIR")) {
      arguments.insert(arguments.end(), {"--assets-dir", assets});
    }
    game.emplace(arguments);

    // `timeout` bounds xdotool's wait for the window.
    const support::ProcessResult search = support::RunProcess(
        {"timeout", "30", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^Twindle$"});
    ASSERT_EQ(search.exitCode, 0) << "no window named Twindle appeared\n" << Describe(*game);
    std::istringstream(search.out) >> window;
    ASSERT_NE(window, 0u) << search.out;
  }

  void ExpectACleanEnd() {
    const std::optional<int> exitCode = game->WaitFor(30s);
    ASSERT_TRUE(exitCode.has_value()) << "the game did not end\n" << Describe(*game);
    EXPECT_EQ(*exitCode, 0) << Describe(*game);
  }

  const support::TempDataFolder dataFolder;
  std::optional<support::ChildProcess> game;
  Window window = 0;
};

TEST_F(GameWindowTest, ClosingTheWindowEndsTheGameCleanly) {
  ASSERT_TRUE(window_test::RequestClose(window)) << "cannot reach the X server";
  ExpectACleanEnd();
}

TEST_F(GameWindowTest, CtrlQEndsTheGameCleanly) {
  const support::ProcessResult keys = support::RunProcess(
      {"xdotool", "windowfocus", "--sync", std::to_string(window), "key", "ctrl+q"});
  ASSERT_EQ(keys.exitCode, 0) << keys.err;
  ExpectACleanEnd();
}

}  // namespace
