// The real executable where it opens SDL's video system: headless screenshots (SDL's offscreen
// driver gives the OpenGL context, so these run on machines without a display) and a display
// that cannot be reached.

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/start_faults.h"
#include "engine/assets/image.h"
#include "support/case_name.h"
#include "support/process.h"
#include "support/temp_data_folder.h"
#include "support/text_file.h"

namespace {

using testing::HasSubstr;

struct Shot {
  support::ProcessResult result;
  engine::Image image;
};

// The splash is up from the loader's frame (3) until the game scene has loaded.
constexpr std::string_view kSplashFrame = "4";

Shot TakeScreenshot(const support::TempDataFolder& data, std::string_view frames = kSplashFrame,
                    const std::vector<std::string>& extra = {},
                    const std::vector<std::string>& environment = {}) {
  std::vector<std::string> arguments = {TWINDLE_EXECUTABLE, "--headless",
                                        "--frames",         std::string(frames),
                                        "--seed",           "1",
                                        "--data-dir",       data.Path().string(),
                                        "--screenshot",     data.At("shots/shot.png").string()};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  Shot shot{support::RunProcess(arguments, {}, environment), {}};
  if (std::filesystem::exists(data.At("shots/shot.png"))) {
    shot.image = engine::DecodePng(support::ReadTextFile(data.At("shots/shot.png")), "shot.png");
  }
  return shot;
}

int CountPixels(const engine::Image& image, int top, int bottom, auto&& matches) {
  int count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < image.width; ++x)
      count += matches(image.At(x, y)) ? 1 : 0;
  }
  return count;
}

TEST(HeadlessScreenshot, ShowsTheSplashSceneWithItsCubesAndTitle) {
  support::TempDataFolder data;
  const Shot shot = TakeScreenshot(data);
  ASSERT_EQ(shot.result.exitCode, 0) << shot.result.err;
  EXPECT_EQ(shot.result.out, "frames 4, game time 0.067 s\n");
  ASSERT_EQ(shot.image.width, 540);
  ASSERT_EQ(shot.image.height, 960);

  // The background's gradient: light blue at the top, deeper at the bottom.
  const glm::u8vec4 top = shot.image.At(5, 2);
  const glm::u8vec4 bottom = shot.image.At(5, 957);
  EXPECT_GT(top.b, 230);
  EXPECT_GT(top.g, bottom.g + 40);
  // Orange and pink cubes of the logo in the middle band; white title text near the top.
  const auto orange = [](glm::u8vec4 p) { return p.r > 180 && p.g > 90 && p.g < 200 && p.b < 90; };
  const auto pink = [](glm::u8vec4 p) { return p.r > 180 && p.g < 120 && p.b > 60 && p.b < 170; };
  const auto white = [](glm::u8vec4 p) { return p.r > 235 && p.g > 235 && p.b > 235; };
  EXPECT_GT(CountPixels(shot.image, 250, 750, orange), 5000);
  EXPECT_GT(CountPixels(shot.image, 250, 750, pink), 5000);
  EXPECT_GT(CountPixels(shot.image, 80, 250, white), 1500);
  EXPECT_EQ(CountPixels(shot.image, 250, 750, white), 0);
}

// The splash's orange logo cubes are gone.
TEST(HeadlessScreenshot, OnceTheGameHasStartedTheSplashIsGone) {
  support::TempDataFolder data;
  const Shot shot = TakeScreenshot(data, "120");
  ASSERT_EQ(shot.result.exitCode, 0) << shot.result.err;
  ASSERT_EQ(shot.image.width, 540);
  const auto orange = [](glm::u8vec4 p) { return p.r > 180 && p.g > 90 && p.g < 200 && p.b < 90; };
  // Below the home window's title, where the logo stood.
  EXPECT_EQ(CountPixels(shot.image, 350, 750, orange), 0);
}

TEST(HeadlessScreenshot, TheSameRunGivesTheSamePicture) {
  support::TempDataFolder first;
  support::TempDataFolder second;
  const Shot a = TakeScreenshot(first);
  const Shot b = TakeScreenshot(second);
  ASSERT_EQ(a.result.exitCode, 0) << a.result.err;
  EXPECT_EQ(a.image.pixels, b.image.pixels);
}

TEST(HeadlessScreenshot, NoOpenGlIsAClearErrorBeforeAnyFrameRuns) {
  support::TempDataFolder data;
  const Shot shot = TakeScreenshot(data, kSplashFrame, {}, {"SDL_VIDEODRIVER=no-such-driver"});
  EXPECT_EQ(shot.result.exitCode, 1);
  EXPECT_THAT(shot.result.err, HasSubstr("twindle: Cannot take a screenshot without OpenGL: "));
  EXPECT_EQ(shot.result.out, "");
  EXPECT_FALSE(std::filesystem::exists(data.At("shots/shot.png")));
}

TEST(HeadlessScreenshot, AFolderThatCannotBeMadeFailsAtOnce) {
  support::TempDataFolder data;
  data.Plant("blocked", "a file where the folder should be");
  const auto result = support::RunProcess({TWINDLE_EXECUTABLE, "--headless", "--frames", "5",
                                           "--data-dir", data.Path().string(), "--screenshot",
                                           data.At("blocked/shot.png").string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_THAT(result.err, HasSubstr("twindle: Cannot write the screenshot " +
                                    data.At("blocked/shot.png").string()));
  EXPECT_EQ(result.out, "");
}

// The window on SDL's offscreen driver, with a screenshot asked for: real time, the window's
// icon, the event pump and the present hook, as a player's run has them.
support::ProcessResult RunInTheWindow(const support::TempDataFolder& data,
                                      const support::TempDataFolder& assets,
                                      std::string_view frames) {
  return support::RunProcess({TWINDLE_EXECUTABLE, "--frames", std::string(frames), "--seed", "1",
                              "--data-dir", data.Path().string(), "--assets-dir",
                              assets.Path().string(), "--screenshot", data.At("shot.png").string()},
                             {"DISPLAY", "WAYLAND_DISPLAY"},
                             {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
}

// ALSA reports a device it cannot open on stderr by itself, in lines of its own; the game's
// warning is the one that says it. A device name ALSA does not know fails on any machine.
TEST(WindowAudio, WithoutASoundCardOnlyTheGamesWarningReachesTheConsole) {
  support::TempDataFolder data;
  const auto result = support::RunProcess(
      {TWINDLE_EXECUTABLE, "--frames", "3", "--data-dir", data.Path().string()},
      {"DISPLAY", "WAYLAND_DISPLAY"},
      {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=alsa", "AUDIODEV=twindle-no-such-device"});

  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_THAT(result.err, HasSubstr("[warning] Audio device unavailable ("));
  EXPECT_THAT(result.err, testing::Not(HasSubstr("ALSA lib")));
}

class WindowStartFaultTest : public testing::TestWithParam<app_test::StartFault> {};

TEST_P(WindowStartFaultTest, EndsTheRunWithOneAndOneClearLine) {
  support::TempDataFolder data;
  support::TempDataFolder assets;
  app_test::PlantFault(assets, GetParam());
  const auto result = RunInTheWindow(data, assets, "300");

  EXPECT_EQ(result.exitCode, 1);
  app_test::ExpectOneLineBesideTheLog(result.err, GetParam().line, data.At("twindle.log"));
  EXPECT_FALSE(std::filesystem::exists(data.At("shot.png")));
}

INSTANTIATE_TEST_SUITE_P(Faults, WindowStartFaultTest, testing::ValuesIn(app_test::kStartFaults),
                         support::CaseName());

// Pictures and fonts the backend loads before the first frame.
struct BackendAsset {
  std::string_view name;
  std::string_view file;
  // None: the file is removed.
  std::optional<std::string_view> contents;
  int exitCode;
  // A corrupt asset: the one line beside the log; a missing one: its warning record.
  std::string_view line;

  friend void PrintTo(const BackendAsset& asset, std::ostream* out) { *out << asset.name; }
};

const BackendAsset kBackendAssets[] = {
    {"CorruptIcon", "Resources/Ui/WindowIcon.png", "not a picture", 1,
     "twindle: The game could not start: Ui/WindowIcon.png: not a picture"},
    {"CorruptFont", "Resources/Fonts/DejaVuSans.ttf", "not a font", 1,
     "twindle: The game could not start: Fonts/DejaVuSans.ttf: not a TrueType font"},
    {"MissingIcon", "Resources/Ui/WindowIcon.png", std::nullopt, 0,
     "[warning] Window icon Ui/WindowIcon not found: the window keeps the system's icon"},
    {"MissingFont", "Resources/Fonts/DejaVuSans.ttf", std::nullopt, 0,
     "[warning] Font Fonts/DejaVuSans not found: text is not drawn"},
};

class BackendAssetTest : public testing::TestWithParam<BackendAsset> {};

// Only a missing cosmetic asset is worth going on without; a broken one is a fault of the build.
TEST_P(BackendAssetTest, CorruptEndsTheRunWithOneAndMissingIsAWarning) {
  const BackendAsset& asset = GetParam();
  support::TempDataFolder data;
  support::TempDataFolder assets;
  support::CopyGameAssets(assets);
  if (asset.contents) {
    assets.Plant(asset.file, *asset.contents);
  } else {
    std::filesystem::remove(assets.At(asset.file));
  }
  const auto result = RunInTheWindow(data, assets, "10");

  EXPECT_EQ(result.exitCode, asset.exitCode) << result.err;
  if (asset.exitCode == 0) {
    EXPECT_THAT(result.err, HasSubstr(std::string(asset.line) + "\n"));
    EXPECT_THAT(
        support::LinesBesideTheLog(result.err, support::ReadTextFile(data.At("twindle.log"))),
        testing::IsEmpty())
        << result.err;
    EXPECT_TRUE(std::filesystem::exists(data.At("shot.png")));
  } else {
    app_test::ExpectOneLineBesideTheLog(result.err, asset.line, data.At("twindle.log"));
    EXPECT_FALSE(std::filesystem::exists(data.At("shot.png")));
  }
}

INSTANTIATE_TEST_SUITE_P(Assets, BackendAssetTest, testing::ValuesIn(kBackendAssets),
                         support::CaseName());

// Where there is no sound card, opening the audio output costs a tenth of a second: the window
// does not wait for it to show its first frame.
TEST(WindowBackend, OpensItsAudioAfterTheFirstFrame) {
  support::TempDataFolder data;
  support::TempDataFolder assets;
  support::CopyGameAssets(assets);
  const auto result = RunInTheWindow(data, assets, "10");

  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::size_t firstFrame = result.err.find("First frame presented ");
  ASSERT_NE(firstFrame, std::string::npos) << result.err;
  // A run this short may end before the output has opened; if it opened, it was after.
  const std::size_t audio = result.err.find("Audio on dummy");
  if (audio != std::string::npos) {
    EXPECT_GT(audio, firstFrame) << result.err;
  }
}

// SDL would fall back to its offscreen driver and the game would run where nobody sees it.
TEST(WindowBackend, ADisplayThatCannotBeReachedEndsTheRunWithOne) {
  support::TempDataFolder data;
  const auto result =
      support::RunProcess({TWINDLE_EXECUTABLE, "--frames", "5", "--data-dir", data.Path().string()},
                          {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, {"DISPLAY=:no-such-display"});

  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("twindle: Cannot start SDL: "), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(" (--headless runs without a window)"), std::string::npos)
      << result.err;
}

}  // namespace
