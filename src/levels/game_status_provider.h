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
};

class GameStatusProvider final : public IGameStatusProvider {
 public:
  void Inject(corvane::Injector& injector);

  [[nodiscard]] GameStatus CurrentStatus() const override { return status; }
  void UpdateStatusTo(GameStatus newStatus) override;
  void RegisterListener(std::shared_ptr<GameStateChangedAction> action) override;

 private:
  std::shared_ptr<GameStatusChanged> statusChanged;
  corvane::InjectionBinder* binder = nullptr;
  GameStatus status;
  std::vector<std::shared_ptr<GameStateChangedAction>> listeners;
};

}  // namespace twindle
