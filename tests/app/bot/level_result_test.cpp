/*
 * Checks the text made from a level's result against whole expected lines, from counts to
 * rounding.
 */
#include "app/bot/level_result.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using twindle::LevelOutcome;
using twindle::LevelResult;

TEST(LevelResultTest, OneLineWithTheCountsSignedCoinsAndTenthsOfASecond) {
  struct Case {
    LevelResult result;
    std::string line;
  };
  // The sign is written even for zero coins, and seconds are rounded, not cut: 0.04 gives 0.0 and
  // 59.96 gives 60.0. A negative balance keeps its own minus.
  const Case cases[] = {
      {{3, LevelOutcome::Completed, 4, 1, 40, 6.3},
       "level 3: completed, pairs 4, wrong 1, coins +40, 6.3 s"},
      {{1, LevelOutcome::Failed, 0, 3, 0, 2.0},
       "level 1: failed, pairs 0, wrong 3, coins +0, 2.0 s"},
      {{12, LevelOutcome::Completed, 6, 0, 60, 0.04},
       "level 12: completed, pairs 6, wrong 0, coins +60, 0.0 s"},
      {{2, LevelOutcome::Failed, 1, 2, -5, 59.96},
       "level 2: failed, pairs 1, wrong 2, coins -5, 60.0 s"},
  };
  for (const Case& testCase : cases) {
    EXPECT_EQ(twindle::LevelResultLine(testCase.result), testCase.line);
  }
}

}  // namespace
