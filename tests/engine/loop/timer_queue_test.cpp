#include "engine/loop/timer_queue.h"

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "support/case_name.h"
#include "support/headless_engine.h"
#include "support/log_capture.h"

namespace {

struct DelayCase {
  const char* name;
  double delaySeconds;
  std::int64_t expectedFrame;  // frameCount while the timer fires

  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const DelayCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class TimerDelayTest : public testing::TestWithParam<DelayCase> {};

TEST_P(TimerDelayTest, FiresOnTheFrameItIsDue) {
  support::HeadlessEngine headless;
  headless.RunFrames(1);
  std::vector<std::int64_t> fired;
  headless.engine.After(GetParam().delaySeconds,
                        [&] { fired.push_back(headless.engine.GetTime().frameCount); });

  headless.RunFrames(200);

  EXPECT_EQ(fired, std::vector<std::int64_t>{GetParam().expectedFrame});
}

INSTANTIATE_TEST_SUITE_P(Delays, TimerDelayTest,
                         testing::Values(DelayCase{"Zero", 0.0, 1}, DelayCase{"Negative", -5.0, 1},
                                         DelayCase{"NotANumber", std::nan(""), 1},
                                         DelayCase{"OneFrame", 1.0 / 60.0, 1},
                                         DelayCase{"JustOverOneFrame", 0.017, 2},
                                         DelayCase{"OneSecond", 1.0, 60},
                                         DelayCase{"TwoAndAHalfSeconds", 2.5, 150}),
                         support::CaseName());

TEST(TimerQueueTest, EqualDueTimesFireInSchedulingOrder) {
  engine::TimerQueue timers;
  std::vector<int> fired;
  for (int index = 0; index < 5; ++index) {
    timers.Schedule(0.0, 1.0, [&fired, index] { fired.push_back(index); });
  }
  timers.Schedule(0.0, 0.5, [&fired] { fired.push_back(-1); });

  timers.RunDue(1.0);

  EXPECT_EQ(fired, (std::vector<int>{-1, 0, 1, 2, 3, 4}));
  EXPECT_EQ(timers.Pending(), 0u);
}

TEST(TimerQueueTest, TimerScheduledFromACallbackWaitsForTheNextPass) {
  engine::TimerQueue timers;
  int chained = 0;
  timers.Schedule(0.0, 0.0, [&] { timers.Schedule(0.0, 0.0, [&] { ++chained; }); });

  timers.RunDue(0.0);
  EXPECT_EQ(chained, 0);
  timers.RunDue(0.0);
  EXPECT_EQ(chained, 1);
}

TEST(TimerQueueTest, CancelledTimersNeverFire) {
  engine::TimerQueue timers;
  int fired = 0;
  const engine::TimerId kept = timers.Schedule(0.0, 1.0, [&] { ++fired; });
  const engine::TimerId victim = timers.Schedule(0.0, 2.0, [&] { fired += 100; });
  // A timer that fires first cancels one that is due in the same pass.
  timers.Schedule(0.0, 1.5, [&] { EXPECT_TRUE(timers.Cancel(victim)); });

  timers.RunDue(3.0);

  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timers.Cancel(kept));
  EXPECT_FALSE(timers.Cancel(victim));
  EXPECT_FALSE(timers.Cancel(engine::TimerId{12345}));
}

TEST(TimerQueueTest, RunsOnEngineTimeThatTimeScaleDoesNotStop) {
  support::HeadlessEngine headless;
  headless.engine.SetTimeScale(0.0);
  bool fired = false;
  headless.engine.After(0.5, [&] { fired = true; });

  headless.RunFrames(30);

  EXPECT_TRUE(fired);
}

TEST(TimerQueueTest, ThrowingCallbackIsLoggedAndOthersStillFire) {
  support::LogCapture capture;
  engine::TimerQueue timers;
  bool second = false;
  timers.Schedule(0.0, 0.0, [] { throw std::runtime_error("late"); });
  timers.Schedule(0.0, 0.0, [&] { second = true; });

  timers.RunDue(0.0);

  EXPECT_TRUE(second);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Timer callback failed: late"));
}

}  // namespace
