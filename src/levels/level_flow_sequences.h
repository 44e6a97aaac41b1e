/*
 * Wires the signals into the loop of play. LevelStarting has the current level prepared and leads
 * to LevelStarted; LevelCompleting or LevelFailing ends the level and opens a window;
 * LevelCompleted and LevelFailed then lead back to LevelStarting. Steps run in the order written,
 * and that order carries meaning: the level provider's current level changes in the middle of one
 * of these sequences.
 */
#pragma once

#include "di/command_binder.h"
#include "flow/signal_wrapper.h"
#include "flow/wait_frame_command.h"
#include "levels/change_status_command.h"
#include "levels/game_status_provider.h"
#include "levels/later_flow_commands.h"
#include "levels/level_flow_commands.h"
#include "levels/level_flow_signals.h"
#include "levels/window_creation_wrapper.h"

namespace twindle {

// Binds every sequence of the level flow, in this order. Parts names the loading command and the
// windows (LevelFlowParts in the game; stand-ins in tests).
template <typename Parts>
void BindLevelFlowSequences(corvane::CommandBinder& commands) {
  // No steps: dispatching this signal runs no command of the flow.
  commands.Bind<GameStatusChanged>().InSequence();
  commands.Bind<SwitchingToHome>()
      .template To<PrepareCurrentLevelCommand>()
      .template To<WindowCreationWrapper<typename Parts::HomeWindow>>()
      .InSequence();
  // Runs for the home screen and for a start alike, since both prepare the level through
  // PrepareCurrentLevelCommand.
  commands.Bind<LevelReadyToStart>().To<PrepareCharactersCommand>().InSequence();
  commands.Bind<LevelStarting>()
      .template To<PrepareCurrentLevelCommand>()
      .template To<WaitFrameCommand>()
      .template To<SignalWrapper<LevelStarted>>()
      .InSequence();
  commands.Bind<LevelStarted>()
      .template To<LevelStartedStatus>()
      .template To<WindowCreationWrapper<typename Parts::GameWindow>>()
      .InSequence();
  // Dispatched by PrepareCurrentLevelCommand, whose own sequence stays held until
  // LevelReadyToStart arrives.
  commands.Bind<PrepareLevel>().To<typename Parts::LoadLevel>().InSequence();
  // The move to the next level comes before LevelEnded and the window. When level 5 is completed,
  // the provider already answers 6 to whatever LevelEnded or the window sets off, and the later
  // LevelStarting needs no move of its own.
  commands.Bind<LevelCompleting>()
      .template To<CheckIfGameEndedCommand>()
      .template To<WaitAfterLevelCompletingCommand>()
      .template To<MoveToNextLevelCommand>()
      .template To<SignalWrapper<LevelEnded>>()
      .template To<LevelCompletedStatus>()
      .template To<WindowCreationWrapper<typename Parts::LevelCompletedWindow>>()
      .template To<TryShowRateWindowCommand>()
      .InSequence();
  commands.Bind<LevelCompleted>()
      .template To<ShowLevelCompletedAdCommand>()
      .template To<SignalWrapper<LevelStarting>>()
      .InSequence();
  // Has no move to the next level, so the LevelStarting that follows LevelFailed plays the same
  // number again. Here LevelEnded and the status come before the delay, while in completing they
  // come after it.
  commands.Bind<LevelFailing>()
      .template To<CheckIfGameEndedCommand>()
      .template To<SignalWrapper<LevelEnded>>()
      .template To<LevelFailedStatus>()
      .template To<WaitBeforeLevelFailedCommand>()
      .template To<WindowCreationWrapper<typename Parts::LevelFailedWindow>>()
      .InSequence();
  commands.Bind<LevelFailed>()
      .template To<ShowLevelFailedAdCommand>()
      .template To<SignalWrapper<LevelStarting>>()
      .InSequence();
  commands.Bind<LevelEnded>().InSequence();
  commands.Bind<LevelRestarting>()
      .template To<SignalWrapper<LevelEnded>>()
      .template To<WaitFrameCommand>()
      .template To<SignalWrapper<LevelStarting>>()
      .InSequence();
}

}  // namespace twindle
