/*
 * Notes the clock at LevelStarted and LevelEnded and derives the level time from the two on
 * request.
 */
#include "game/player_statistic.h"

#include "di/injector.h"
#include "engine/loop/engine.h"
#include "levels/level_flow_signals.h"

namespace twindle {

void PlayerStatistic::Inject(corvane::Injector& injector) {
  engine = injector.Get<engine::Engine>();
  levelStarted = injector.Get<LevelStarted>();
  levelEnded = injector.Get<LevelEnded>();
}

void PlayerStatistic::Prepare() {
  startedConnection = levelStarted->Connect([this] {
    isLevelEnded = false;
    levelStartTime = Now();
    ++attempt;
  });
  endedConnection = levelEnded->Connect([this] {
    isLevelEnded = true;
    levelEndTime = Now();
  });
}

// A start at 12.0 and an end at 47.5 give 35.5. The subtraction is done in double and narrowed
// afterwards, which keeps short times exact enough late in a long session.
float PlayerStatistic::LevelTime() const {
  const double end = isLevelEnded ? levelEndTime : Now();
  return static_cast<float>(end - levelStartTime);
}

double PlayerStatistic::Now() const {
  return engine->GetTime().realtimeSinceStartup;
}

}  // namespace twindle
