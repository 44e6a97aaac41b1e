#include "engine/loop/input_log.h"

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "engine/input/input_event_text.h"
#include "engine/loop/input_recorder.h"
#include "engine/loop/input_replay.h"
#include "engine/loop/synthetic_input.h"
#include "engine/storage/disk_file_system.h"
#include "support/case_name.h"
#include "support/headless_engine.h"
#include "support/log_capture.h"
#include "support/temp_data_folder.h"

namespace {

using engine::InputLog;
using engine::Key;
using engine::MouseButton;
using engine::PointerEvent;
using engine::PointerKind;
using engine::PointerPhase;
using Journal = std::vector<std::string>;

constexpr std::string_view kLog =
    "twindle input log 1\n"
    "seed 42\n"
    "0 step 0.016666666666666666\n"
    "0 screen 540 960 1\n"
    "0 pointer mouse down 270 480 0 left\n"
    "1 step 0.1\n"
    "2 step 0\n"
    "2 screen 1080 1920 2\n"
    "2 key LeftCtrl down\n"
    "2 focus lost\n";

TEST(InputLog, ReadsWhatItWrites) {
  const InputLog log = engine::ParseInputLog(kLog, "run.log");
  EXPECT_EQ(log.seed, 42u);
  ASSERT_EQ(log.frames.size(), 3u);
  EXPECT_EQ(log.frames[0].step, 1.0 / 60.0);
  EXPECT_EQ(log.frames[1].step, 0.1);
  EXPECT_EQ(log.frames[2].screen, (engine::InputLogScreen{1080, 1920, 2.0f}));
  EXPECT_FALSE(log.frames[1].screen.has_value());
  EXPECT_EQ(log.frames[2].events.size(), 2u);
  EXPECT_EQ(engine::FormatInputLog(log), kLog);
}

TEST(InputLog, SkipsBlankLinesCommentsAndCarriageReturns) {
  const InputLog log = engine::ParseInputLog(
      "twindle input log 1\r\n\r\n# by hand\r\n  0 step 0.5\r\n0 key A down\r\n", "hand.log");
  ASSERT_EQ(log.frames.size(), 1u);
  EXPECT_FALSE(log.seed.has_value());
  EXPECT_EQ(log.frames[0].step, 0.5);
  EXPECT_EQ(log.frames[0].events.size(), 1u);
}

struct BadLogCase {
  const char* name;
  std::string text;
  std::string message;
  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const BadLogCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class InputLogBadTest : public testing::TestWithParam<BadLogCase> {};

TEST_P(InputLogBadTest, NamesTheLine) {
  try {
    (void)engine::ParseInputLog(GetParam().text, "bad.log");
    FAIL() << "no exception";
  } catch (const engine::InputLogError& error) {
    EXPECT_EQ(error.what(), GetParam().message);
  }
}

const std::string kHead = "twindle input log 1\n";

INSTANTIATE_TEST_SUITE_P(
    Logs, InputLogBadTest,
    testing::Values(
        BadLogCase{"Empty", "", "Input log bad.log line 1: expected \"twindle input log 1\""},
        BadLogCase{"NotALog", "0 step 0.1\n",
                   "Input log bad.log line 1: expected \"twindle input log 1\""},
        BadLogCase{"NoFrameNumber", kHead + "step 0.1\n",
                   "Input log bad.log line 2: bad frame number \"step\""},
        BadLogCase{"FirstFrameNotZero", kHead + "1 step 0.1\n",
                   "Input log bad.log line 2: the step of frame 1 where frame 0 was due"},
        BadLogCase{"SkippedFrame", kHead + "0 step 0.1\n2 step 0.1\n",
                   "Input log bad.log line 3: the step of frame 2 where frame 1 was due"},
        BadLogCase{"EventBeforeAnyStep", kHead + "0 key A down\n",
                   "Input log bad.log line 2: frame 0 before its step line"},
        BadLogCase{"EventOfAnotherFrame", kHead + "0 step 0.1\n1 step 0.1\n0 key A down\n",
                   "Input log bad.log line 4: frame 0 inside frame 1"},
        BadLogCase{"NegativeStep", kHead + "0 step -0.1\n",
                   "Input log bad.log line 2: bad time step \"-0.1\""},
        BadLogCase{"InfiniteStep", kHead + "0 step inf\n",
                   "Input log bad.log line 2: bad time step \"inf\""},
        BadLogCase{"WordForStep", kHead + "0 step soon\n",
                   "Input log bad.log line 2: bad time step \"soon\""},
        BadLogCase{"BadEvent", kHead + "0 step 0.1\n0 pointer mouse jump 1 2 0 left\n",
                   "Input log bad.log line 3: unknown pointer phase \"jump\""},
        BadLogCase{"CutShort", kHead + "0 step 0.1\n0 pointer mouse do",
                   "Input log bad.log line 3: expected \"pointer KIND PHASE X Y FINGER BUTTON\""},
        BadLogCase{"EmptyScreen", kHead + "0 step 0.1\n0 screen 0 960 1\n",
                   "Input log bad.log line 3: bad screen \"0 960 1\""},
        BadLogCase{"TwoScreens", kHead + "0 step 0.1\n0 screen 1 1 1\n0 screen 2 2 1\n",
                   "Input log bad.log line 4: a second screen line for one frame"},
        BadLogCase{"LateSeed", kHead + "0 step 0.1\nseed 4\n",
                   "Input log bad.log line 3: the seed belongs before the first frame"},
        BadLogCase{"NegativeSeed", kHead + "seed -4\n",
                   "Input log bad.log line 2: bad seed \"-4\""}),
    support::CaseName());

TEST(InputLog, AFileThatCannotBeReadIsAnInputLogError) {
  support::TempDataFolder folder;
  engine::DiskFileSystem files;
  const std::filesystem::path missing = folder.Path() / "missing.log";
  try {
    (void)engine::ReadInputLog(files, missing);
    FAIL() << "no exception";
  } catch (const engine::InputLogError& error) {
    EXPECT_EQ(error.what(), "Cannot read the input log " + missing.string() + ": no such file");
  }
  // A folder where the file should be.
  try {
    (void)engine::ReadInputLog(files, folder.Path());
    FAIL() << "no exception";
  } catch (const engine::InputLogError& error) {
    EXPECT_TRUE(std::string(error.what())
                    .starts_with("Cannot read the input log " + folder.Path().string() + ": "))
        << error.what();
  }
}

// Steps as a window's real clock gives them: never quite the target rate.
class UnevenClock final : public engine::IEngineClock {
 public:
  double NextFrameDelta(double /*targetFrameRate*/) override {
    static constexpr double kSteps[] = {0.0171, 0.0158, 0.0333, 0.0166, 0.1};
    return kSteps[next++ % std::size(kSteps)];
  }

 private:
  std::size_t next = 0;
};

// What an engine's input heard, by frame, with the frame's clock.
void Listen(engine::Engine& engine, Journal& heard) {
  engine.GetInput().AddListener([&engine, &heard](const engine::InputEvent& event) {
    heard.push_back(fmt::format("{} {} {}x{}: {}", engine.GetTime().frameCount,
                                engine.GetTime().realtimeSinceStartup, engine.GetScreen().Width(),
                                engine.GetScreen().Height(), engine::FormatInputEvent(event)));
  });
}

TEST(InputReplay, ARecordedRunPlaysBackToTheSameInputOnTheSameClock) {
  std::ostringstream recorded;
  Journal original;
  double originalTime = 0.0;
  {
    support::HeadlessEngine live;
    UnevenClock clock;
    engine::FrameRunner runner(live.engine, clock, {});
    engine::SyntheticInput mouse(live.engine);
    engine::SyntheticInput finger(live.engine, {.pointer = PointerKind::Touch, .finger = 4});
    engine::InputRecorder recorder(live.engine, recorded, 99);
    Listen(live.engine, original);
    mouse.PointerDown(0.01, {10.25f, 20});
    mouse.PointerMove(0.05, {1.0f / 3.0f, 20});
    mouse.PointerUp(0.06, {30, 20});
    finger.Tap(0.07, {100, 200});
    mouse.KeyPress(0.08, Key::C, 0.05);
    mouse.Push(0.15, engine::FocusLostEvent{});
    live.engine.GetInput().Push(
        PointerEvent{PointerKind::Mouse, PointerPhase::Move, {5, 5}, 0, MouseButton::None});
    runner.RunFrame();
    live.engine.GetScreen().Resize(1080, 1920, 2.0f);
    for (int frame = 1; frame < 12; ++frame)
      runner.RunFrame();
    originalTime = live.engine.GetTime().realtimeSinceStartup;
  }
  ASSERT_EQ(original.size(), 9u);

  const InputLog log = engine::ParseInputLog(recorded.str(), "recorded");
  EXPECT_EQ(log.seed, 99u);
  support::HeadlessEngine replayed;
  engine::InputReplay replay(replayed.engine, log);
  engine::FrameRunner runner(replayed.engine, replay, {.maxFrames = replay.FrameCount()});
  Journal heard;
  Listen(replayed.engine, heard);
  EXPECT_EQ(runner.Run(), 12);
  EXPECT_EQ(heard, original);
  EXPECT_EQ(replayed.engine.GetTime().realtimeSinceStartup, originalTime);
  EXPECT_EQ(replayed.engine.GetScreen().Width(), 1080);
  EXPECT_EQ(replayed.engine.GetScreen().PixelScale(), 2.0f);
}

TEST(InputReplay, PastTheLogTheClockGoesOnInVirtualSteps) {
  support::HeadlessEngine headless;
  engine::InputReplay replay(headless.engine,
                             engine::ParseInputLog(kHead + "0 step 0.5\n", "short"));
  engine::FrameRunner runner(headless.engine, replay, {.maxFrames = 3});
  runner.Run();
  EXPECT_DOUBLE_EQ(headless.engine.GetTime().realtimeSinceStartup, 0.5 + 2.0 / 60.0);
}

TEST(InputRecorder, AStreamThatFailsStopsTheRecordingAndSaysSo) {
  support::LogCapture log;
  support::HeadlessEngine headless;
  std::ostringstream out;
  engine::InputRecorder recorder(headless.engine, out, std::nullopt);
  headless.RunFrames(1);
  out.setstate(std::ios::badbit);
  headless.RunFrames(2);
  recorder.Flush();
  EXPECT_TRUE(recorder.Failed());
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            (std::vector<std::string>{"The input log could not be written; recording stopped"}));
}

}  // namespace
