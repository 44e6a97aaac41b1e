#pragma once

// How the player fares, for the analytics events: the attempts since the application started and
// the time of the level being played or just ended. Times come from the engine's clock, so that a
// replayed run reports the same.

#include <memory>

#include "di/signal_connection.h"

namespace corvane {
class Injector;
}

namespace engine {
class Engine;
}

namespace twindle {

class LevelEnded;
class LevelStarted;

class IPlayerStatistic {
 public:
  virtual ~IPlayerStatistic() = default;

  // Seconds: from the level's start to its end, or to now while it is played.
  [[nodiscard]] virtual float LevelTime() const = 0;
  // Every level start and restart since the application started.
  [[nodiscard]] virtual int Attempt() const = 0;
  [[nodiscard]] virtual bool WatchedRewarded() const = 0;
  virtual void SetWatchedRewarded(bool value) = 0;
};

class PlayerStatistic final : public IPlayerStatistic {
 public:
  void Inject(corvane::Injector& injector);
  void PostConstruct() { Prepare(); }
  void Prepare();

  [[nodiscard]] float LevelTime() const override;
  [[nodiscard]] int Attempt() const override { return attempt; }
  [[nodiscard]] bool WatchedRewarded() const override { return watchedRewarded; }
  void SetWatchedRewarded(bool value) override { watchedRewarded = value; }

 private:
  [[nodiscard]] double Now() const;

  std::shared_ptr<engine::Engine> engine;
  std::shared_ptr<LevelStarted> levelStarted;
  std::shared_ptr<LevelEnded> levelEnded;
  corvane::SignalConnection startedConnection;
  corvane::SignalConnection endedConnection;
  double levelStartTime = 0.0;
  double levelEndTime = 0.0;
  bool isLevelEnded = false;
  int attempt = 0;
  bool watchedRewarded = false;
};

}  // namespace twindle
