#pragma once

// What the flow's sequences open and run from the level module's loading and windows: the
// level loading command and the four level windows.

#include <string_view>

#include "di/command.h"
#include "ui/window.h"

namespace twindle {

// MERGE: stand-ins until the loading command and the level windows land; replace this namespace
// with their headers and point LevelFlowParts at them.
namespace unmerged {

class LoadLevelCommand final : public corvane::Command {
 public:
  void Execute() override { Fail("Level loading is not installed"); }
};

class HomeWindow final : public corvane::Window {
 public:
  static constexpr std::string_view kName = "HomeWindow";
};

class GameWindow final : public corvane::Window {
 public:
  static constexpr std::string_view kName = "GameWindow";
};

class LevelCompletedWindow final : public corvane::Window {
 public:
  static constexpr std::string_view kName = "LevelCompletedWindow";
};

class LevelFailedWindow final : public corvane::Window {
 public:
  static constexpr std::string_view kName = "LevelFailedWindow";
};

}  // namespace unmerged

struct LevelFlowParts {
  using LoadLevel = unmerged::LoadLevelCommand;
  using HomeWindow = unmerged::HomeWindow;
  using GameWindow = unmerged::GameWindow;
  using LevelCompletedWindow = unmerged::LevelCompletedWindow;
  using LevelFailedWindow = unmerged::LevelFailedWindow;
};

}  // namespace twindle
