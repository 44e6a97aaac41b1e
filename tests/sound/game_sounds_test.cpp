/*
 * Checks that each GameSounds request writes one debug line with its name, and that the sound
 * module shares one instance which its initializer also keeps after injection.
 */
#include "sound/game_sounds.h"

#include <gtest/gtest.h>

#include "di/command_binder.h"
#include "di/injection_binder.h"
#include "sound/sound_installer.h"
#include "support/log_capture.h"

namespace {

TEST(GameSoundsTest, EachRequestIsLoggedByName) {
  // The capture has to exist before the first request, or the comparison below would miss lines.
  support::LogCapture log;
  corvane::GameSounds sounds;
  sounds.Tap();
  sounds.SelectFigure();
  sounds.RightMerge();
  sounds.WrongSelectedFigures();
  sounds.LevelCompleted();
  sounds.ChangeVibrationMode();
  EXPECT_EQ(
      log.Texts(engine::LogLevel::Debug),
      (std::vector<std::string>{"GameSounds: Tap", "GameSounds: SelectFigure",
                                "GameSounds: RightMerge", "GameSounds: WrongSelectedFigures",
                                "GameSounds: LevelCompleted", "GameSounds: ChangeVibrationMode"}));
}

TEST(GameSoundsTest, TheModuleSharesOneInstanceThatItsInitializerHolds) {
  corvane::InjectionBinder injection;
  corvane::CommandBinder commands{injection};
  corvane::SoundInstaller installer;
  installer.ExecuteAfterBind(injection, commands);
  const auto first = injection.GetInstance<corvane::GameSounds>();
  EXPECT_EQ(first, injection.GetInstance<corvane::GameSounds>());
  const auto initializer = installer.LogicInitializer();
  ASSERT_NE(initializer, nullptr);
  injection.GetInjector().InjectObject(*initializer);
  initializer->Prepare();
  // The three owners are first, the container and the injected initializer. The pointer from the
  // second GetInstance was a temporary and is already gone.
  EXPECT_EQ(first.use_count(), 3);
}

}  // namespace
