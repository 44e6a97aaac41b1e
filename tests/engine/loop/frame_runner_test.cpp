/*
 * Checks when the frame runner waits, when it stops and how many frames it runs. In a headless
 * run, pending outside work holds back the next frame until an answer is posted to the main queue,
 * the work's deadline passes or a stop is asked for. Two tests block on the machine's clock with
 * real threads and so need guards against hanging; the others use HeadlessEngine, whose wall clock
 * counts its waits. The last tests cover frame limits, stop flags and quit requests.
 */
#include "engine/loop/frame_runner.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/thread_pool.h"
#include "engine/loop/wall_clock.h"
#include "engine/os/stop_signals.h"
#include "support/case_name.h"
#include "support/headless_engine.h"
#include "support/log_capture.h"

namespace {

using namespace std::chrono_literals;

// The machine's clock, telling when the main thread first blocks on it.
class WatchedWallClock final : public engine::SystemWallClock {
 public:
  bool WaitUntil(std::condition_variable& signal, std::unique_lock<std::mutex>& lock,
                 engine::MonotonicTime deadline, const std::function<bool()>& ready) override {
    // A promise can be set only once and WaitUntil may be called many times, so later calls must
    // skip this. It comes before the real wait, since nothing after that would run until the wait
    // ended.
    std::call_once(firstWait, [this] { waiting.set_value(); });
    return SystemWallClock::WaitUntil(signal, lock, deadline, ready);
  }

  // get_future may be called once per promise, so call this once per clock. It returns at once if
  // the first wait has already begun.
  void AwaitFirstWait() { waiting.get_future().wait(); }

 private:
  std::once_flag firstWait;
  std::promise<void> waiting;
};

// Posts an empty task to the queue after `limit` unless dismissed first: a wait that the test
// means to end some other way cannot hang it.
class WakeUpGuard {
 public:
  WakeUpGuard(engine::MainThreadQueue& queue, std::chrono::seconds limit)
      : thread([this, &queue, limit] {
          std::unique_lock lock(mutex);
          // With a predicate, wait_for returns the predicate's value: true once dismissed, false
          // on time-out. The predicate is tested before sleeping, so a dismissal that came earlier
          // is not missed.
          if (changed.wait_for(lock, limit, [this] { return dismissed; })) return;
          fired = true;
          queue.Post([] {});
        }) {}
  // The thread uses this object's members, so it must be joined before they go; destroying a
  // joinable std::thread would end the program.
  ~WakeUpGuard() { (void)Dismiss(); }
  WakeUpGuard(const WakeUpGuard&) = delete;
  WakeUpGuard& operator=(const WakeUpGuard&) = delete;

  // True when the guard had to end the wait.
  [[nodiscard]] bool Dismiss() {
    {
      std::lock_guard lock(mutex);
      dismissed = true;
    }
    changed.notify_all();
    // The joinable check lets the destructor call this again after a test already has. `fired` is
    // read without the lock because the thread has finished by then.
    if (thread.joinable()) thread.join();
    return fired;
  }

 private:
  std::mutex mutex;
  std::condition_variable changed;
  bool dismissed = false;
  bool fired = false;
  // Declared last, because members are initialised in this order and the thread uses the mutex,
  // the condition and both flags as soon as it starts.
  std::thread thread;
};

TEST(FrameRunnerTest, CtrlCEndsAHeadlessWaitOnOutsideWorkAtOnce) {
  support::LogCapture capture;
  WatchedWallClock wallClock;
  engine::Engine engine(wallClock);
  engine::VirtualEngineClock engineClock;
  // Setting the flag alone would not end a blocked wait; waking the queue makes the runner look at
  // the flag. The runner keeps a pointer to that flag, so this object is declared first.
  const engine::StopSignals stopSignals([&engine] { engine.MainQueue().Wake(); });
  engine::FrameRunner runner(engine, engineClock, {.stopRequested = &stopSignals.Requested()});
  // Only the signal can end this wait within the test.
  const auto token = engine.OutsideWork().Begin("slow fetch", wallClock.Now() + 1h);
  std::thread interrupter([&] {
    // Holds the signal back until the main thread has got as far as the wait that it is meant to
    // end.
    wallClock.AwaitFirstWait();
    std::raise(SIGINT);
  });
  WakeUpGuard guard(engine.MainQueue(), 30s);

  const std::int64_t frames = runner.Run();

  // False means that the signal ended the wait and not the 30 s guard.
  EXPECT_FALSE(guard.Dismiss());
  interrupter.join();
  EXPECT_EQ(frames, 1);
  // Stopping gives up the wait, not the work, so the token is still pending. No line is logged
  // because the deadline was never reached.
  EXPECT_TRUE(token.IsPending());
  EXPECT_TRUE(capture.Lines().empty());
}

TEST(FrameRunnerTest, HeadlessRunWaitsForAWorkerWithoutSpinningFrames) {
  engine::SystemWallClock wallClock;
  engine::Engine engine(wallClock);
  engine::VirtualEngineClock engineClock;
  engine::FrameRunner runner(engine, engineClock, {});
  engine::ThreadPool workers(2);
  std::optional<std::int64_t> completedOnFrame;

  // Frame 0 starts work on a worker; the runner must hold frame 1 back until it posts.
  engine.AddPhaseHook(engine::FramePhase::Update, [&] {
    // Work begins in frame 0 only; otherwise frame 1 would start a second piece and leave it
    // pending.
    if (engine.GetTime().frameCount != 0) return;
    // Shared, because the worker's task and the task it posts back both hold the token until the
    // release.
    auto token = std::make_shared<engine::OutsideWorkTracker::Token>(
        engine.OutsideWork().Begin("test work", wallClock.Now() + 60s));
    workers.Post([&engine, &completedOnFrame, token] {
      engine.MainQueue().Post([&engine, &completedOnFrame, token] {
        // Written from the main queue, so on the main thread, and needs no lock. It must be set
        // during frame 1, the first frame after the work began.
        completedOnFrame = engine.GetTime().frameCount;
        token->Release();
      });
    });
  });

  runner.RunFrame();
  runner.RunFrame();

  // ASSERT stops the test here, since the next line reads the optional.
  ASSERT_TRUE(completedOnFrame.has_value());
  EXPECT_EQ(*completedOnFrame, 1);
  EXPECT_EQ(engine.OutsideWork().Pending(), 0u);
}

TEST(FrameRunnerTest, StuckWorkHoldsFramesOnlyUntilItsDeadline) {
  support::LogCapture capture;
  support::HeadlessEngine headless;
  const engine::MonotonicTime start = headless.wallClock.Now();
  const auto token = headless.engine.OutsideWork().Begin("stuck fetch", start + 5s);

  headless.RunFrames(3);

  // One wait to the deadline, then frames run freely while the owner handles its time-out.
  EXPECT_EQ(headless.wallClock.Waits(), 1);
  // The clock stands exactly at the deadline, so the later frames added no waiting.
  EXPECT_EQ(headless.wallClock.Now(), start + 5s);
  EXPECT_EQ(headless.engine.GetTime().frameCount, 3);
  EXPECT_TRUE(token.IsPending());
  // One warning for three frames: work that has passed its deadline is reported once.
  EXPECT_EQ(
      capture.Lines(),
      (std::vector<support::LogLine>{
          {engine::LogLevel::Warning, "Stopped waiting for stuck fetch: its deadline passed"}}));
}

TEST(FrameRunnerTest, NoWaitWithoutPendingWorkOrWithWorkAlreadyPostedBack) {
  support::HeadlessEngine headless;
  headless.RunFrames(2);
  EXPECT_EQ(headless.wallClock.Waits(), 0);

  auto released = headless.engine.OutsideWork().Begin("released", headless.wallClock.Now() + 5s);
  released.Release();
  headless.RunFrames(1);
  EXPECT_EQ(headless.wallClock.Waits(), 0);

  const auto token = headless.engine.OutsideWork().Begin("answered", headless.wallClock.Now() + 5s);
  // A task already in the queue gives the next frame something to do, so the runner must not block
  // even though the token is pending with its deadline still ahead.
  headless.engine.MainQueue().Post([] {});
  headless.RunFrames(1);
  EXPECT_EQ(headless.wallClock.Waits(), 0);
}

TEST(FrameRunnerTest, WorkerCompletionsRunInPostOrderInTheNextQueuePhase) {
  support::HeadlessEngine headless;
  std::vector<int> completions;
  for (int index = 0; index < 3; ++index) {
    headless.workers.Post([&headless, &completions, index] {
      headless.engine.MainQueue().Post([&completions, index] { completions.push_back(index); });
    });
  }
  headless.workers.RunAll();
  // Running the workers has only queued the completions; they run on the main thread in the next
  // frame.
  EXPECT_TRUE(completions.empty());

  headless.RunFrames(1);

  EXPECT_EQ(completions, (std::vector<int>{0, 1, 2}));
}

TEST(FrameRunnerTest, TokenReleasedAfterTheTrackerIsGoneDoesNothing) {
  // The optional allows the tracker to be destroyed while its token is still alive.
  std::optional<engine::OutsideWorkTracker> tracker(std::in_place);
  auto token = tracker->Begin("late", engine::MonotonicTime{} + 1s);
  tracker.reset();
  EXPECT_FALSE(token.IsPending());
  // No check follows: the release only has to return normally with its tracker gone.
  token.Release();
}

struct StopCase {
  const char* name;
  std::optional<std::int64_t> maxFrames;
  bool stopFlag;
  std::int64_t quitOnFrame;  // -1: never
  std::int64_t expectedFrames;

  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const StopCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class FrameRunnerStopTest : public testing::TestWithParam<StopCase> {};

TEST_P(FrameRunnerStopTest, StopsWhereAsked) {
  const StopCase& testCase = GetParam();
  support::HeadlessEngine headless;
  std::atomic<bool> stop = testCase.stopFlag;
  headless.engine.AddPhaseHook(engine::FramePhase::LateUpdate, [&] {
    // The frame count starts at 0, so a quitOnFrame of -1 never matches. A quit asked for in frame
    // 9 lets that frame finish, which makes 10 frames.
    if (headless.engine.GetTime().frameCount == testCase.quitOnFrame) {
      headless.engine.RequestQuit();
    }
  });
  engine::FrameRunner runner(headless.engine, headless.engineClock,
                             {.maxFrames = testCase.maxFrames, .stopRequested = &stop});

  // A stop flag that is already set gives 0 frames, so it is looked at before the first one.
  EXPECT_EQ(runner.Run(), testCase.expectedFrames);
}

INSTANTIATE_TEST_SUITE_P(Limits, FrameRunnerStopTest,
                         testing::Values(StopCase{"MaxFrames", 600, false, -1, 600},
                                         StopCase{"StopFlagBeforeStart", 600, true, -1, 0},
                                         StopCase{"QuitRequest", std::nullopt, false, 9, 10},
                                         StopCase{"QuitBeforeMaxFrames", 100, false, 4, 5}),
                         support::CaseName());

}  // namespace
