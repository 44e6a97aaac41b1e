#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "support/log_capture.h"

// Tests assert on log lines through LogCapture; the console stays quiet unless asked for.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  engine::log::Configure(support::TestLogConfig());
  return RUN_ALL_TESTS();
}
