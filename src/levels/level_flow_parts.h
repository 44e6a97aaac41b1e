#pragma once

// What the flow's sequences open and run from the level module's loading and windows: the
// level loading command and the four level windows. Tests name stand-ins of their own.

#include "levels/game_window.h"
#include "levels/home_window.h"
#include "levels/level_completed_window.h"
#include "levels/level_failed_window.h"
#include "levels/load_level_command.h"

namespace twindle {

struct LevelFlowParts {
  using LoadLevel = LoadLevelCommand;
  using HomeWindow = twindle::HomeWindow;
  using GameWindow = twindle::GameWindow;
  using LevelCompletedWindow = twindle::LevelCompletedWindow;
  using LevelFailedWindow = twindle::LevelFailedWindow;
};

}  // namespace twindle
