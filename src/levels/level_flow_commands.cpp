/*
 * Steps that steer the sequence they run in: one may cancel it, fail it, or retain it and let a
 * listener or a timer release it later. The level steps read the current level from the level
 * provider when they execute, so they see the result of an earlier MoveToNextLevelCommand.
 */
#include "levels/level_flow_commands.h"

#include <exception>

#include "di/injector.h"
#include "engine/log/log.h"
#include "engine/scene/routine.h"
#include "levels/game_status_provider.h"

namespace twindle {

namespace {

// Takes its arguments by value: the command may be gone before the wait ends.
engine::Routine ReleaseAfter(double seconds, corvane::ReleaseHandle release) {
  co_await engine::WaitForSecondsRealtime{seconds};
  release.Release();
}

}  // namespace

void CheckIfGameEndedCommand::Inject(corvane::Injector& injector) {
  statusProvider = injector.Get<IGameStatusProvider>();
}

void CheckIfGameEndedCommand::Execute() {
  // TryBeginLevelEnd claims the end as well as testing for it, so this step must come before any
  // other in an end sequence.
  if (!statusProvider->TryBeginLevelEnd()) Cancel();
}

void PrepareCurrentLevelCommand::Inject(corvane::Injector& injector) {
  levelProvider = injector.Get<ILevelProvider>();
  prepareLevel = injector.Get<PrepareLevel>();
  levelReady = injector.Get<LevelReadyToStart>();
}

void PrepareCurrentLevelCommand::Execute() {
  const Level& level = levelProvider->CurrentLevel();
  // Checked before Retain, so a level without a configuration fails at once and leaves no handle
  // or listener behind.
  if (level.Config == nullptr) {
    Fail("The current level has no configuration");
    return;
  }
  const corvane::ReleaseHandle release = Retain();
  // Listening starts before the request goes out, so a ready signal sent during the dispatch
  // itself is not missed. The lambda owns a copy of the handle and does not touch the command.
  const corvane::ListenerId waiting =
      levelReady->AddOnce([release](const Level&) { release.Release(); });
  try {
    prepareLevel->Dispatch(level);
  } catch (const std::exception& error) {
    // A level that could not be loaded never becomes ready: nothing may wait for it.
    levelReady->RemoveListener(waiting);
    engine::log::Error("{}", error.what());
    release.Fail(error.what());
  }
}

void PrepareCharactersCommand::Inject(corvane::Injector& injector) {
  characterManager = injector.Get<ICharacterManager>();
  levelProvider = injector.Get<ILevelProvider>();
}

void PrepareCharactersCommand::Execute() {
  const Level& level = levelProvider->CurrentLevel();
  if (level.Config == nullptr) {
    Fail("The current level has no configuration");
    return;
  }
  // Takes the amount from the provider's current level, not from the level that LevelReadyToStart
  // carries.
  characterManager->PrepareCharacters(level.Config->CharactersAmount);
}

void MoveToNextLevelCommand::Inject(corvane::Injector& injector) {
  levelProvider = injector.Get<ILevelProvider>();
}

void LevelDelayCommand::Inject(corvane::Injector& injector) {
  configs = injector.Get<LevelBasedConfigs>();
  routines = injector.Get<corvane::IRoutineProvider>();
}

void LevelDelayCommand::Execute() {
  const double seconds = Delay(configs->LevelSettings.Get());
  // Retain is called before the routine starts, so the sequence is already held when the wait
  // begins.
  routines->StartRoutine(ReleaseAfter(seconds, Retain()));
}

}  // namespace twindle
