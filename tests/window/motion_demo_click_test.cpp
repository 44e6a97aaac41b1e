// The motion demo in its window on a virtual X server: a real click on a cube reaches the demo
// through the window's event pump, and the recorded run replays headless to the same click.

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/demo/motion_demo_fixture.h"
#include "engine/loop/screen.h"
#include "support/child_process.h"
#include "support/process.h"
#include "support/temp_data_folder.h"
#include "support/text_file.h"
#include "window/x11_close_request.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 30s;
constexpr std::string_view kClickLine = "Motion demo: a click at";

std::string Describe(const support::ChildProcess& game) {
  return "game output:\n" + game.Out() + game.Err();
}

// The log's line about the first click, or empty.
std::string ClickLine(const std::filesystem::path& log) {
  const std::string text = support::ReadTextFile(log);
  const std::size_t start = text.find(kClickLine);
  if (start == std::string::npos) return {};
  return text.substr(start, text.find('\n', start) - start);
}

std::string HashLine(const std::string& out) {
  const std::size_t start = out.find("state hash ");
  return start == std::string::npos ? std::string() : out.substr(start);
}

std::vector<std::string> DemoArguments(const support::TempDataFolder& data) {
  std::vector<std::string> arguments = {TWINDLE_EXECUTABLE, "--demo",     "motion",
                                        "--state-hash",     "--data-dir", data.Path().string()};
  if (const char* assets = std::getenv("TWINDLE_ASSETS_DIR")) {
    arguments.insert(arguments.end(), {"--assets-dir", assets});
  }
  return arguments;
}

TEST(MotionDemoWindowTest, AClickOnACubeReachesTheDemoAndReplaysHeadless) {
  // The figure the demo plays last by itself, so it still stands where it began when the click
  // comes; its screen point from the same scene, headless.
  glm::vec2 point;
  std::string cube;
  {
    app_test::MotionDemoRun run(1);
    const engine::Object& target = *run.Figure("Mushroom").Cubes().at(6);
    point = run.ScreenPoint(target.GetTransform().Position());
    cube = target.Name();
  }
  const support::TempDataFolder recorded;
  std::vector<std::string> arguments = DemoArguments(recorded);
  const std::string inputLog = recorded.At("run.log").string();
  arguments.insert(arguments.end(), {"--record-input", inputLog});
  support::ChildProcess game(arguments);

  const support::ProcessResult search = support::RunProcess(
      {"timeout", "30", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^Twindle$"});
  ASSERT_EQ(search.exitCode, 0) << "no window named Twindle appeared\n" << Describe(game);
  Window window = 0;
  std::istringstream(search.out) >> window;
  ASSERT_NE(window, 0u) << search.out;
  // Window coordinates run down from the top; screen points up from the bottom.
  const int x = static_cast<int>(point.x);
  const int y = engine::Screen::kDefaultHeight - static_cast<int>(point.y);
  // A window just shown may not take input yet: click again until the demo has seen one.
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  std::string clicked;
  while (clicked.empty() && std::chrono::steady_clock::now() < deadline) {
    const support::ProcessResult click =
        support::RunProcess({"xdotool", "mousemove", "--window", std::to_string(window),
                             std::to_string(x), std::to_string(y), "click", "1"});
    ASSERT_EQ(click.exitCode, 0) << click.err;
    for (int look = 0; look < 10 && clicked.empty(); ++look) {
      std::this_thread::sleep_for(50ms);
      clicked = ClickLine(recorded.At("twindle.log"));
    }
  }
  ASSERT_TRUE(window_test::RequestClose(window)) << "cannot reach the X server";
  const std::optional<int> exitCode = game.WaitFor(kPatience);
  ASSERT_TRUE(exitCode.has_value()) << "the demo did not end\n" << Describe(game);
  EXPECT_EQ(*exitCode, 0) << Describe(game);
  ASSERT_NE(clicked.find("hit " + cube + " of Mushroom"), std::string::npos)
      << "the click at (" << x << ", " << y << ") in the window: " << clicked << '\n'
      << Describe(game);

  const support::TempDataFolder replayed;
  std::vector<std::string> replay = DemoArguments(replayed);
  replay.insert(replay.end(), {"--replay-input", inputLog});
  const support::ProcessResult played = support::RunProcess(replay);
  ASSERT_EQ(played.exitCode, 0) << played.err;
  EXPECT_EQ(ClickLine(replayed.At("twindle.log")), clicked);
  // And it ends where the window's run ended.
  ASSERT_FALSE(HashLine(game.Out()).empty()) << Describe(game);
  EXPECT_EQ(HashLine(played.out), HashLine(game.Out())) << played.out << Describe(game);
}

}  // namespace
