#pragma once

#include <memory>
#include <vector>

#include "di/injectable.h"
#include "di/signal.h"
#include "levels/game_state.h"

namespace corvane {
class InjectionBinder;
class Injector;
}  // namespace corvane

namespace twindle {

class GameStatusChanged final : public corvane::Signal<GameStatus> {};

// Runs when the status changes to one of the states in To.
class GameStateChangedAction : public corvane::IInjectable {
 public:
  [[nodiscard]] virtual GameState To() const = 0;
  virtual void Do() = 0;
};

class IGameStatusProvider {
 public:
  virtual ~IGameStatusProvider() = default;

  [[nodiscard]] virtual GameStatus CurrentStatus() const = 0;
  virtual void UpdateStatusTo(GameStatus newStatus) = 0;
  // Fills the action's injection points, then keeps it.
  virtual void RegisterListener(std::shared_ptr<GameStateChangedAction> action) = 0;
  // Claims the end of the level being played for the first end signal: false when the level has
  // ended or an end of it is under way already. A new level starting clears the claim.
  [[nodiscard]] virtual bool TryBeginLevelEnd() = 0;
};

class GameStatusProvider final : public IGameStatusProvider {
 public:
  void Inject(corvane::Injector& injector);

  [[nodiscard]] GameStatus CurrentStatus() const override { return status; }
  void UpdateStatusTo(GameStatus newStatus) override;
  void RegisterListener(std::shared_ptr<GameStateChangedAction> action) override;
  [[nodiscard]] bool TryBeginLevelEnd() override;

 private:
  std::shared_ptr<GameStatusChanged> statusChanged;
  corvane::InjectionBinder* binder = nullptr;
  GameStatus status;
  bool levelEnding = false;
  std::vector<std::shared_ptr<GameStateChangedAction>> listeners;
};

}  // namespace twindle
