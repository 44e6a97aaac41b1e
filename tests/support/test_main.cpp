#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/log.h"

// Tests assert on log lines through LogCapture; the console stays quiet unless asked for.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const char* verbose = std::getenv("TWINDLE_TEST_LOG");
  engine::log::Configure({.console = verbose != nullptr && *verbose == '1'});
  return RUN_ALL_TESTS();
}
