/*
 * Formats a finished level as one line; the coins carry a sign even for zero (+0), and the seconds
 * have one decimal.
 */
#include "app/bot/level_result.h"

#include <fmt/core.h>

namespace twindle {

std::string LevelResultLine(const LevelResult& result) {
  const char* outcome = result.outcome == LevelOutcome::Completed ? "completed" : "failed";
  return fmt::format("level {}: {}, pairs {}, wrong {}, coins {:+d}, {:.1f} s", result.levelNumber,
                     outcome, result.pairs, result.wrong, result.coins, result.seconds);
}

}  // namespace twindle
