#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "di/injector.h"
#include "di/signal_connection.h"
#include "flow/flow_signals.h"

namespace twindle {

// Runs actions once the game has started: at once when it has, otherwise when GameStarted comes.
// A reload forgets what was waiting.
class GameStartedAwaiter final {
 public:
  void Inject(corvane::Injector& injector);
  void PostConstruct();

  void OnGameStarted(std::function<void()> action);
  [[nodiscard]] bool HasGameStarted() const { return gameStarted; }

 private:
  void Started();
  void Reloading();

  std::shared_ptr<GameStarted> started;
  std::shared_ptr<GameIsReloading> reloading;
  corvane::SignalConnection startedConnection;
  corvane::SignalConnection reloadingConnection;
  bool gameStarted = false;
  std::vector<std::function<void()>> actions;
};

}  // namespace twindle
