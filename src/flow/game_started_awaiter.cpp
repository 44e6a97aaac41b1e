/*
 * Holds actions until the start signal arrives, and goes back to waiting on a reload.
 */
#include "flow/game_started_awaiter.h"

#include <utility>

namespace twindle {

void GameStartedAwaiter::Inject(corvane::Injector& injector) {
  started = injector.Get<GameStarted>();
  reloading = injector.Get<GameIsReloading>();
}

void GameStartedAwaiter::PostConstruct() {
  // Needs the signals from Inject, so it must run after it.
  startedConnection = started->Connect([this] { Started(); });
  reloadingConnection = reloading->Connect([this] { Reloading(); });
}

void GameStartedAwaiter::OnGameStarted(std::function<void()> action) {
  if (gameStarted) {
    if (action) action();
    return;
  }
  actions.push_back(std::move(action));
}

void GameStartedAwaiter::Started() {
  // Set before the actions run, so that OnGameStarted called from one of them takes the immediate
  // path and does not queue.
  gameStarted = true;
  // Taken out first: an action may queue another, which then runs at once.
  std::vector<std::function<void()>> waiting = std::exchange(actions, {});
  for (const auto& action : waiting) {
    if (action) action();
  }
}

void GameStartedAwaiter::Reloading() {
  gameStarted = false;
  actions.clear();
}

}  // namespace twindle
