#pragma once

// Prints one line per level that ended (completed or failed) to a stream: the counts of right and
// wrong matches, the coins the wallet gained and the game time the level took, and with a world
// to hash, the state hash line after it. The level's end is its first end signal after its
// start; the line is written at the end of the frame that dispatched LevelEnded, so that matches
// and coins dispatched in the same frame as the end signal (a last match ends the level from
// inside its own dispatch) are counted whatever the order of the listeners. A level left through
// a restart, without an end signal, prints nothing.

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <vector>

#include "app/bot/level_result.h"
#include "di/signal_connection.h"
#include "engine/loop/engine.h"
#include "game/match_signals.h"
#include "levels/level_flow_signals.h"

namespace engine {
class World;
}

namespace twindle {

struct LevelSignals {
  std::shared_ptr<LevelStarted> levelStarted;
  std::shared_ptr<LevelCompleting> levelCompleting;
  std::shared_ptr<LevelFailing> levelFailing;
  std::shared_ptr<LevelEnded> levelEnded;
  std::shared_ptr<RightMatch> rightMatch;
  std::shared_ptr<WrongMatch> wrongMatch;
};

struct LevelReporterDef {
  LevelSignals signals;
  // The number of the level being started.
  std::function<int()> levelNumber;
  // The wallet's coins now.
  std::function<double()> coins;
  // Set: each level line is followed by this world's state hash line.
  engine::World* hashWorld = nullptr;
  // After each level's lines, with the number of levels reported so far.
  std::function<void(int)> onReported;
};

class LevelReporter {
 public:
  // The engine, the stream and the signals must outlive it.
  LevelReporter(engine::Engine& engine, std::ostream& out, LevelReporterDef def);
  ~LevelReporter();
  LevelReporter(const LevelReporter&) = delete;
  LevelReporter& operator=(const LevelReporter&) = delete;

  [[nodiscard]] int LevelsReported() const { return reported; }

 private:
  struct Level {
    LevelResult result;
    double startTime = 0.0;
    double startCoins = 0.0;
    bool ending = false;
    // Counts and coins are final from the end of the end signal's frame on.
    bool settled = false;
    bool ended = false;
  };

  void Start();
  void End(LevelOutcome outcome);
  void Ended();
  void FinishFrame();
  void Settle(Level& level);
  void Write(const LevelResult& result);
  [[nodiscard]] double Now() const;

  engine::Engine& engine;
  std::ostream& out;
  LevelReporterDef def;
  std::optional<Level> level;
  int reported = 0;
  std::vector<corvane::SignalConnection> connections;
  engine::PhaseHookId hook;
};

}  // namespace twindle
