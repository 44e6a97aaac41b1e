/*
 * Commands that move the game to one fixed state when a sequence runs them. The base class fetches
 * the status provider and makes the change, and a subclass supplies just the state.
 */
#pragma once

#include <memory>

#include "di/command.h"
#include "di/injector.h"
#include "levels/game_status_provider.h"

namespace twindle {

class ChangeStatusCommand : public corvane::Command {
 public:
  void Inject(corvane::Injector& injector) override {
    statusProvider = injector.Get<IGameStatusProvider>();
  }
  // Needs Inject first. With GameStatusProvider, the matching registered actions run inside this
  // call, before Execute returns.
  void Execute() override { statusProvider->UpdateStatusTo(GameStatus{State()}); }

 protected:
  [[nodiscard]] virtual GameState State() const = 0;

 private:
  std::shared_ptr<IGameStatusProvider> statusProvider;
};

class LevelStartedStatus final : public ChangeStatusCommand {
 protected:
  [[nodiscard]] GameState State() const override { return GameState::LevelStarted; }
};

class LevelCompletedStatus final : public ChangeStatusCommand {
 protected:
  [[nodiscard]] GameState State() const override { return GameState::LevelCompleted; }
};

class LevelFailedStatus final : public ChangeStatusCommand {
 protected:
  [[nodiscard]] GameState State() const override { return GameState::LevelFailed; }
};

}  // namespace twindle
