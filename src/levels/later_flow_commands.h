#pragma once

// Steps of the level flow whose work comes with the advertising and rate-us modules. They hold
// their places in the sequences and let them go on.

#include "di/command.h"

namespace twindle {

class ShowLevelCompletedAdCommand final : public corvane::Command {
 public:
  void Execute() override {}
};

class ShowLevelFailedAdCommand final : public corvane::Command {
 public:
  void Execute() override {}
};

class TryShowRateWindowCommand final : public corvane::Command {
 public:
  void Execute() override {}
};

}  // namespace twindle
