/*
 * Runs single flow commands, each bound to a private signal and followed by a command that writes
 * "after" to the journal. The journal therefore shows whether, and in which frame, the sequence
 * went on. When a command fails, the run stops, the reason lands in the fixture's string and
 * "after" is missing. A held run count of zero shows that no sequence is left waiting.
 */
#include "levels/level_flow_commands.h"

#include <stdexcept>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "di/command_binder.h"
#include "levels/level_flow_stage.h"
#include "levels/window_creation_wrapper.h"
#include "support/case_name.h"

namespace {

using engine::LogLevel;
using levels_test::TestMissingWindow;
using support::UiJournal;

// No sequence of the stage listens to it, so a dispatch runs just the commands that the test has
// bound.
class Go final : public corvane::Signal<> {};

class NoteAfterCommand final : public corvane::Command {
 public:
  void Inject(corvane::Injector& injector) override { journal = injector.Get<UiJournal>(); }
  void Execute() override { journal->push_back("after"); }

 private:
  std::shared_ptr<UiJournal> journal;
};

class LevelFlowCommandsTest : public levels_test::LevelFlowStage {
 protected:
  // Call it before dispatching Go. It puts the command under test first and the note second, and
  // keeps the reason if the run stops.
  template <typename C>
  void BindGo() {
    commands.Bind<Go>().To<C>().template To<NoteAfterCommand>().InSequence();
    commands.OnRunStopped<Go>([this](const std::string& reason) { stopped = reason; });
  }

  // Replaces the whole settings object with one that has the same value for both delays, so either
  // wait command can be tested with it.
  void SetDelays(float seconds) {
    twindle::LevelSettings settings;
    settings.LevelCompleteDelay = seconds;
    settings.LevelFailDelay = seconds;
    configs->LevelSettings.Assign(settings);
  }

  std::string stopped;
};

// A template that is not there must neither hold the sequence nor run its later steps.
TEST_F(LevelFlowCommandsTest, AWindowWithoutATemplateFailsItsSequence) {
  // The stage plants templates for its four test windows but none for this one.
  BindGo<twindle::WindowCreationWrapper<TestMissingWindow>>();
  Dispatch<Go>();
  EXPECT_EQ(stopped, "Can't find window prefab for: TestMissingWindow (UI/TestMissingWindow)");
  EXPECT_TRUE(log.Contains(
      LogLevel::Error, "Can't find window prefab for: TestMissingWindow (UI/TestMissingWindow)"));
  EXPECT_TRUE(journal->empty());
  EXPECT_EQ(commands.HeldRunCount(), 0u);
}

struct ShortDelayCase {
  const char* name;
  float seconds;
};

class ShortDelayTest : public LevelFlowCommandsTest,
                       public testing::WithParamInterface<ShortDelayCase> {};

TEST_P(ShortDelayTest, WaitsOneFrame) {
  SetDelays(GetParam().seconds);
  BindGo<twindle::WaitBeforeLevelFailedCommand>();
  // Dispatches from inside a frame's update, so the wait starts in the middle of frame one and
  // must end in frame two. The exchange sets the flag on the first update, which keeps later
  // updates from dispatching again.
  runner.PerformOnUpdate([this, dispatched = false]() mutable {
    if (std::exchange(dispatched, true)) return;
    Dispatch<Go>();
  });
  headless.RunFrames(1);
  EXPECT_TRUE(journal->empty());
  headless.RunFrames(1);
  EXPECT_EQ(*journal, (UiJournal{"after"}));
}

INSTANTIATE_TEST_SUITE_P(LevelFlowCommands, ShortDelayTest,
                         testing::Values(ShortDelayCase{"Zero", 0.0f},
                                         ShortDelayCase{"Negative", -1.0f}),
                         support::CaseName());

// Game time may stop (a paused game); the level's delays go on.
TEST_F(LevelFlowCommandsTest, DelaysRunInRealTime) {
  SetDelays(0.5f);
  BindGo<twindle::WaitAfterLevelCompletingCommand>();
  // Game time stands still from here, so a wait measured in it would never end.
  headless.engine.SetTimeScale(0.0);
  Dispatch<Go>();
  // The delay of 0.5 s is 30 frames at 60 a second: 28 frames stay short of it and 32 in all go
  // past it.
  headless.RunFrames(28);
  EXPECT_TRUE(journal->empty());
  headless.RunFrames(4);
  EXPECT_EQ(*journal, (UiJournal{"after"}));
}

// Nothing may wait for a level that could not be loaded.
TEST_F(LevelFlowCommandsTest, ALevelThatFailsToLoadStopsThePreparingSequence) {
  BindGo<twindle::PrepareCurrentLevelCommand>();
  // The exception leaves the listener while the command is dispatching PrepareLevel, and its text
  // becomes the reason for the stop.
  injection.GetInstance<twindle::PrepareLevel>()->AddListener(
      [](const twindle::Level&) { throw std::runtime_error("Area with id Area_x wasn't found"); });
  Dispatch<Go>();
  EXPECT_EQ(stopped, "Area with id Area_x wasn't found");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Area with id Area_x wasn't found"));
  // A listener left here would react to the ready signal of some later level on behalf of a run
  // that has already stopped.
  EXPECT_EQ(injection.GetInstance<twindle::LevelReadyToStart>()->ListenerCount(), 0u);
  EXPECT_EQ(commands.HeldRunCount(), 0u);
  EXPECT_TRUE(journal->empty());
}

TEST_F(LevelFlowCommandsTest, PreparingCharactersAsksForTheLevelsAmount) {
  BindGo<twindle::PrepareCharactersCommand>();
  Dispatch<Go>();
  // The 3 comes from the fake provider's config. No frame is run, so the command must let the
  // sequence go on at once.
  EXPECT_EQ(*journal, (UiJournal{"characters 3", "after"}));
}

}  // namespace
