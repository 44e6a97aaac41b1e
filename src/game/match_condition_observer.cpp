/*
 * Tallies right and wrong matches from one LevelStarted to the next and dispatches LevelCompleting
 * or LevelFailing when a tally reaches its limit. Inject has to run before Prepare, which connects
 * to the injected signals.
 */
#include "game/match_condition_observer.h"

#include "di/injector.h"
#include "game/level_view_provider.h"
#include "game/match_signals.h"
#include "levels/level_flow_signals.h"
#include "levels/level_provider.h"

namespace twindle {

void MatchConditionObserver::Inject(corvane::Injector& injector) {
  wrongMatch = injector.Get<WrongMatch>();
  rightMatch = injector.Get<RightMatch>();
  levelProvider = injector.Get<ILevelProvider>();
  levelStarted = injector.Get<LevelStarted>();
  levelFailing = injector.Get<LevelFailing>();
  levelCompleting = injector.Get<LevelCompleting>();
  levelViewProvider = injector.Get<ILevelViewProvider>();
}

void MatchConditionObserver::Prepare() {
  startedConnection = levelStarted->Connect([this] { OnLevelStarted(); });
  wrongConnection = wrongMatch->Connect([this] { OnWrongMatch(); });
  rightConnection = rightMatch->Connect([this] { OnRightMatch(); });
}

// Both limits are read afresh here and fall back to 0 without a level config or a level view. A
// tally is raised before it is compared, so it is at least 1 and never equals a limit of 0.
void MatchConditionObserver::OnLevelStarted() {
  levelEnded = false;
  wrongTriesCount = 0;
  wrongTriesAmount = 0;
  if (levelProvider->HasCurrentLevel() && levelProvider->CurrentLevel().Config != nullptr)
    wrongTriesAmount = levelProvider->CurrentLevel().Config->TriesAmount;
  correctTriesCount = 0;
  const TwindleLevel* level = levelViewProvider->Level();
  correctTriesAmount = level == nullptr ? 0 : static_cast<int>(level->gatheredFigures.size());
}

void MatchConditionObserver::OnWrongMatch() {
  ++wrongTriesCount;
  onUpdate.Dispatch();
  // With 3 tries the third wrong match gives 3 == 3 and fails the level; a fourth no longer
  // matches. Listeners of onUpdate have already seen the new count by then.
  if (wrongTriesCount != wrongTriesAmount || levelEnded) return;
  levelEnded = true;
  levelFailing->Dispatch();
}

void MatchConditionObserver::OnRightMatch() {
  ++correctTriesCount;
  if (correctTriesCount != correctTriesAmount || levelEnded) return;
  // Set before dispatching, so that a match raised by a listener cannot end the level a second
  // time.
  levelEnded = true;
  levelCompleting->Dispatch();
}

}  // namespace twindle
