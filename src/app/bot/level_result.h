#pragma once

#include <cstdint>
#include <string>

namespace twindle {

enum class LevelOutcome { Completed, Failed };

// One level as the autoplay report shows it.
struct LevelResult {
  int levelNumber = 0;
  LevelOutcome outcome = LevelOutcome::Completed;
  int pairs = 0;
  int wrong = 0;
  // What the wallet gained during the level.
  std::int64_t coins = 0;
  // Game time from the level's start to its end signal.
  double seconds = 0.0;
};

// "level 3: completed, pairs 4, wrong 1, coins +40, 6.3 s"
[[nodiscard]] std::string LevelResultLine(const LevelResult& result);

}  // namespace twindle
