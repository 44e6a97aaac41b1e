#pragma once

// Counts the matches of the level being played and ends it: the last right match completes it,
// the last wrong try fails it. Made when the game module starts and listening from then on.

#include <memory>

#include "di/signal.h"
#include "di/signal_connection.h"

namespace corvane {
class Injector;
}

namespace twindle {

class ILevelProvider;
class ILevelViewProvider;
class LevelCompleting;
class LevelFailing;
class LevelStarted;
class RightMatch;
class WrongMatch;

class MatchConditionObserver final {
 public:
  void Inject(corvane::Injector& injector);
  void PostConstruct() { Prepare(); }
  void Prepare();

  [[nodiscard]] int WrongTriesCount() const { return wrongTriesCount; }
  // The level's tries; 0 or less never fails it.
  [[nodiscard]] int WrongTriesAmount() const { return wrongTriesAmount; }
  [[nodiscard]] int CorrectTriesCount() const { return correctTriesCount; }
  // The level's pairs.
  [[nodiscard]] int CorrectTriesAmount() const { return correctTriesAmount; }
  // Raised after every wrong match, once it is counted.
  [[nodiscard]] corvane::Signal<>& OnUpdate() { return onUpdate; }

 private:
  void OnLevelStarted();
  void OnWrongMatch();
  void OnRightMatch();

  std::shared_ptr<WrongMatch> wrongMatch;
  std::shared_ptr<RightMatch> rightMatch;
  std::shared_ptr<ILevelProvider> levelProvider;
  std::shared_ptr<LevelStarted> levelStarted;
  std::shared_ptr<LevelFailing> levelFailing;
  std::shared_ptr<LevelCompleting> levelCompleting;
  std::shared_ptr<ILevelViewProvider> levelViewProvider;
  corvane::SignalConnection startedConnection;
  corvane::SignalConnection wrongConnection;
  corvane::SignalConnection rightConnection;
  corvane::Signal<> onUpdate;
  int wrongTriesCount = 0;
  int wrongTriesAmount = 0;
  int correctTriesCount = 0;
  int correctTriesAmount = 0;
  // One end a level: a pair and the last try landing in one frame must not both end it.
  bool levelEnded = false;
};

}  // namespace twindle
