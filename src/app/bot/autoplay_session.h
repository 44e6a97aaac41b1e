#pragma once

// What --autoplay and --replay-input add to a run: the level report, and with --autoplay the bot
// that plays, its synthetic input and the frame times. The application makes it before the first
// frame; the autoplay module hands it the game's services once they exist; End() takes the bot
// and the report away before the engine goes.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <vector>

#include "app/bot/autoplay_bot.h"
#include "app/bot/frame_times.h"
#include "app/bot/level_reporter.h"
#include "di/signal_connection.h"
#include "engine/loop/synthetic_input.h"
#include "engine/random/random.h"

namespace corvane {
class IWallet;
class UiBuilder;
}  // namespace corvane

namespace engine {
class World;
}

namespace twindle {

class IGameStatusProvider;
class ILevelProvider;
class ILevelViewProvider;

struct AutoplayDef {
  // Levels for the bot to play; none leaves the bot out and only reports (a replay).
  std::optional<std::int64_t> levels;
  double mistakes = 0.0;
  // Each level line is followed by the state hash line.
  bool stateHash = false;
};

struct AutoplayServices {
  LevelSignals signals;
  std::shared_ptr<ILevelProvider> levelProvider;
  std::shared_ptr<IGameStatusProvider> status;
  std::shared_ptr<ILevelViewProvider> levelView;
  std::shared_ptr<corvane::UiBuilder> windows;
  std::shared_ptr<corvane::IWallet> wallet;
};

class AutoplaySession {
 public:
  // The world, the random streams and the stream must outlive it.
  AutoplaySession(engine::World& world, const engine::RandomStreams& random, std::ostream& out,
                  AutoplayDef def);
  ~AutoplaySession();
  AutoplaySession(const AutoplaySession&) = delete;
  AutoplaySession& operator=(const AutoplaySession&) = delete;

  // Starts the report, and the bot when it plays. Once a run.
  void Begin(const AutoplayServices& services);
  // Stops everything and logs the frame times; safe to call twice.
  void End();

  [[nodiscard]] bool Plays() const { return def.levels.has_value(); }
  [[nodiscard]] std::int64_t LevelsReported() const { return reported; }
  // The bot played every level it was to play, and did not give up.
  [[nodiscard]] bool PlayedThrough() const;

 private:
  void Reported(int count);
  // The bot gave up: the run ends, as a failure.
  void StopForGood();

  engine::World& world;
  engine::RandomStream random;
  std::ostream& out;
  AutoplayDef def;
  std::unique_ptr<engine::SyntheticInput> input;
  std::unique_ptr<FrameTimes> frameTimes;
  std::unique_ptr<LevelReporter> reporter;
  std::unique_ptr<AutoplayBot> bot;
  std::vector<corvane::SignalConnection> connections;
  std::int64_t reported = 0;
  bool gaveUp = false;
  bool begun = false;
};

}  // namespace twindle
