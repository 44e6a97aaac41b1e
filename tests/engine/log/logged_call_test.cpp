/*
 * Checks that CallLogged turns whatever a callback throws into one error line and lets nothing
 * escape, and that MainThreadQueue keeps going past a throwing task. Each ThrowCase pairs a
 * callback with the exact line expected, made of the label, "failed" and a reason.
 */
#include "engine/log/logged_call.h"

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/loop/main_thread_queue.h"
#include "support/case_name.h"
#include "support/log_capture.h"

namespace {

struct ThrowCase {
  const char* name;
  std::function<void()> thrower;
  std::string expectedLine;

  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const ThrowCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class CallLoggedTest : public testing::TestWithParam<ThrowCase> {};

TEST_P(CallLoggedTest, LogsWhateverIsThrownAndSwallowsIt) {
  support::LogCapture capture;
  EXPECT_NO_THROW(engine::CallLogged("Save step", GetParam().thrower));
  // Comparing all captured lines also catches a failure that is logged twice.
  EXPECT_EQ(capture.Lines(),
            (std::vector<support::LogLine>{{engine::LogLevel::Error, GetParam().expectedLine}}));
}

INSTANTIATE_TEST_SUITE_P(
    Throws, CallLoggedTest,
    testing::Values(ThrowCase{"StdException", [] { throw std::runtime_error("disk full"); },
                              "Save step failed: disk full"},
                    ThrowCase{"NotAStdException", [] { throw 42; },
                              "Save step failed: an exception that is not a std::exception"}),
    support::CaseName());

// A queued task that throws something odd must neither stop the batch nor run again later.
TEST(CallLoggedTest, QueueRunsEachTaskOnceWhateverItThrows) {
  support::LogCapture capture;
  engine::MainThreadQueue queue;
  int throwerRuns = 0;
  int laterRuns = 0;
  // Posted first, so an exception escaping from RunPending would keep the second task from
  // running.
  queue.Post([&] {
    ++throwerRuns;
    throw 7;
  });
  queue.Post([&] { ++laterRuns; });

  // A task that throws still counts as run, hence 2, and it has left the queue, hence 0 on the
  // second call.
  EXPECT_EQ(queue.RunPending(), 2u);
  EXPECT_EQ(queue.RunPending(), 0u);
  EXPECT_EQ(throwerRuns, 1);
  EXPECT_EQ(laterRuns, 1);
}

}  // namespace
