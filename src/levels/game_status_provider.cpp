/*
 * Holds the current game status and announces each update, first through the signal and then to
 * the registered actions whose states match.
 */
#include "levels/game_status_provider.h"

#include <utility>

#include "di/injection_binder.h"
#include "di/injector.h"
#include "engine/log/log.h"

namespace twindle {

std::string GameStateName(GameState state) {
  switch (state) {
    case GameState::Initial: return "Initial";
    case GameState::AtHomeScreen: return "AtHomeScreen";
    case GameState::LevelStarted: return "LevelStarted";
    case GameState::TutorialStarted: return "TutorialStarted";
    case GameState::LevelCompleted: return "LevelCompleted";
    case GameState::LevelFailed: return "LevelFailed";
  }
  // Reached by combined flags: LevelCompleted | LevelFailed gives "48".
  return std::to_string(static_cast<std::uint32_t>(state));
}

void GameStatusProvider::Inject(corvane::Injector& injector) {
  statusChanged = injector.Get<GameStatusChanged>();
  binder = &injector.Binder();
}

void GameStatusProvider::UpdateStatusTo(GameStatus newStatus) {
  // Stored before anyone is told, so a handler that asks for the current status gets the new one.
  status = newStatus;
  if (newStatus.State == GameState::LevelStarted) levelEnding = false;
  engine::log::Info("Game Status changed to <color=blue>{}</color>", GameStateName(status.State));
  statusChanged->Dispatch(newStatus);
  // A copy: an action may register another.
  const auto actions = listeners;
  for (const auto& action : actions) {
    // To() may name several states: 16 | 32 = 48 shares a bit with LevelFailed (32), so such an
    // action runs on either ending.
    if (HasCommonFlag(newStatus.State, action->To())) action->Do();
  }
}

void GameStatusProvider::RegisterListener(std::shared_ptr<GameStateChangedAction> action) {
  binder->GetInjector().InjectObject(*action);
  listeners.push_back(std::move(action));
}

bool GameStatusProvider::TryBeginLevelEnd() {
  // `levelEnding` covers the time between the first end signal and the final status, when
  // IsFinalState is still false.
  if (status.IsFinalState() || levelEnding) return false;
  levelEnding = true;
  return true;
}

}  // namespace twindle
