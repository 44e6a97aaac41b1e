/*
 * Tests the coroutine runtime without real waiting: the test thread acts as the main thread, a
 * ManualExecutor stands for the thread pool and runs jobs only when told, and the clocks are
 * fakes. A test starts a task, drives it with RunFrames for the main thread or RunAll and RunOne
 * for the pool, and checks what has completed at each stage. Installing a Scope makes the current
 * runtime, and resetting it begins the shutdown cases. Later tests use TaskCompletion to finish
 * tasks in a chosen order for WhenAll and WhenAny.
 */
#include "engine/async/async_runtime.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/async/task_completion.h"
#include "support/headless_engine.h"
#include "support/manual_executor.h"
#include "support/manual_wall_clock.h"

namespace {

using engine::Task;
using engine::TaskCompletion;
using namespace std::chrono_literals;
using testing::StrEq;
using testing::ThrowsMessage;

// Deadlines never come: a wait ends only when what it waits for is ready, so delays stay pending
// until they are cancelled or shut down.
class StillWallClock final : public engine::IWallClock {
 public:
  [[nodiscard]] engine::MonotonicTime Now() const override {
    return engine::MonotonicTime{std::chrono::hours(1)};
  }
  [[nodiscard]] engine::UtcTime UtcNow() const override { return {}; }
  bool WaitUntil(std::condition_variable& signal, std::unique_lock<std::mutex>& lock,
                 engine::MonotonicTime, const std::function<bool()>& ready) override {
    // The deadline is ignored. The wait ends only if ready is true when checked, so whoever makes
    // it true has to signal as well.
    signal.wait(lock, ready);
    return true;
  }
};

// A runtime whose wall-clock delays only end by cancellation or shutdown.
class StillClockTest : public testing::Test {
 protected:
  // Off the main thread, as wall-clock delays are.
  Task<void> DelayOffMainThread(double seconds, std::stop_token stop = {}) {
    // The task is written by the other thread and read here; the join orders the two and keeps the
    // captured references alive.
    Task<void> delay;
    std::thread([&] { delay = engine::Delay(seconds, stop); }).join();
    return delay;
  }

  StillWallClock clock;
  engine::Engine engine{clock};
  support::ManualExecutor workers;
  // Declared last and so destroyed first, before the engine and workers it was given. It is
  // optional so that a test can shut it down early.
  std::optional<engine::AsyncRuntime::Scope> runtime{std::in_place, engine, workers};
};

template <typename Call>
void OnAnotherThread(Call call) {
  std::thread(std::move(call)).join();
}

// Switches to each side twice in a row, because the second switch of a pair has nowhere to go and
// must simply continue.
Task<void> Hop(std::vector<std::thread::id>& threads) {
  threads.push_back(std::this_thread::get_id());
  co_await engine::SwitchToThreadPool();
  threads.push_back(std::this_thread::get_id());
  co_await engine::SwitchToThreadPool();
  threads.push_back(std::this_thread::get_id());
  co_await engine::SwitchToMainThread();
  threads.push_back(std::this_thread::get_id());
  co_await engine::SwitchToMainThread();
}

Task<void> PoolAndBack(std::vector<std::string>& journal) {
  co_await engine::SwitchToThreadPool();
  journal.push_back("worker");
  co_await engine::SwitchToMainThread();
  journal.push_back("main");
}

Task<void> ReportAfterDelay(double seconds, std::promise<std::thread::id>& resumedOn) {
  co_await engine::Delay(seconds);
  resumedOn.set_value(std::this_thread::get_id());
}

// release is taken by value so that the coroutine keeps its own copy; the caller passes a
// temporary that is gone while the delay is still pending.
Task<void> BlockAfterDelay(std::promise<void>& entered, std::shared_future<void> release) {
  co_await engine::Delay(1.0);
  entered.set_value();
  release.wait();
}

// A failure of the awaited task, or of the await itself, ends up in the returned task and leaves
// the journal untouched.
Task<void> AwaitAndAppend(Task<int>& task, std::vector<int>& journal) {
  journal.push_back(co_await task);
}

TEST(AsyncRuntimeTest, TheMainThreadIsTheOneThatInstalledTheRuntime) {
  EXPECT_FALSE(engine::IsMainThread());
  {
    support::HeadlessEngine headless;
    EXPECT_TRUE(engine::IsMainThread());
    EXPECT_EQ(engine::AsyncRuntime::Current()->MainThreadId(), std::this_thread::get_id());
    bool onAnotherThread = true;
    OnAnotherThread([&] { onAnotherThread = engine::IsMainThread(); });
    EXPECT_FALSE(onAnotherThread);
    EXPECT_THAT(
        [&] { engine::AsyncRuntime::Scope again(headless.engine, headless.workers); },
        ThrowsMessage<std::logic_error>(StrEq("AsyncRuntime: another runtime is installed")));
  }
  EXPECT_FALSE(engine::IsMainThread());
  EXPECT_EQ(engine::AsyncRuntime::Current(), nullptr);
}

TEST(AsyncRuntimeTest, SwitchesPostOnlyWhenTheyChangeThread) {
  support::HeadlessEngine headless;
  std::vector<std::thread::id> threads;
  Task<void> hop = Hop(threads);
  EXPECT_EQ(headless.workers.Pending(), 1u);

  std::thread::id worker;
  // RunAll carries the task over both pool switches, up to the one that posts to the main queue,
  // and leaves the pool empty.
  OnAnotherThread([&] {
    worker = std::this_thread::get_id();
    headless.workers.RunAll();
  });
  EXPECT_EQ(headless.workers.Pending(), 0u);
  EXPECT_EQ(headless.engine.MainQueue().Pending(), 1u);
  EXPECT_FALSE(hop.IsCompleted());

  headless.RunFrames(1);

  EXPECT_TRUE(hop.IsCompleted());
  const std::thread::id main = std::this_thread::get_id();
  EXPECT_EQ(threads, (std::vector<std::thread::id>{main, worker, worker, main}));
}

struct MainThreadDelayCase {
  double seconds;
  double timeScale;
  int framesUntilDone;
};

class MainThreadDelayTest : public testing::TestWithParam<MainThreadDelayCase> {};

TEST_P(MainThreadDelayTest, RunsOnTheEngineClocksRealTimeTimers) {
  const MainThreadDelayCase& testCase = GetParam();
  support::HeadlessEngine headless;
  headless.engine.SetTimeScale(testCase.timeScale);
  Task<void> delay = engine::Delay(testCase.seconds);

  // One frame fewer than needed must leave the delay pending; for a count of 1 no frame runs, so
  // this checks that the delay does not end in the call itself.
  headless.RunFrames(testCase.framesUntilDone - 1);
  EXPECT_FALSE(delay.IsCompleted());
  headless.RunFrames(1);
  EXPECT_TRUE(delay.IsCompleted());
}

// A frame counts for 1/60 s, so 1.0 s takes 60 frames. The time scale of 0.0 still gives 60,
// because these timers run on real time. Zero, negative and NaN delays take one frame.
INSTANTIATE_TEST_SUITE_P(
    Delays, MainThreadDelayTest,
    testing::Values(MainThreadDelayCase{1.0, 1.0, 60}, MainThreadDelayCase{0.5, 1.0, 30},
                    MainThreadDelayCase{1.0, 0.0, 60}, MainThreadDelayCase{0.0, 1.0, 1},
                    MainThreadDelayCase{-2.0, 1.0, 1}, MainThreadDelayCase{std::nan(""), 1.0, 1}));

TEST(AsyncRuntimeTest, StopRequestEndsAMainThreadDelayAtOnce) {
  support::HeadlessEngine headless;
  std::stop_source source;
  Task<void> delay = engine::Delay(5.0, source.get_token());

  // The cancellation runs inside this call, so the task is complete before another frame.
  source.request_stop();

  ASSERT_TRUE(delay.IsCompleted());
  EXPECT_THAT([&] { delay.Result(); },
              ThrowsMessage<engine::TaskCancelledError>(StrEq("Delay was cancelled")));
  headless.RunFrames(1);
  EXPECT_EQ(headless.engine.Timers().Pending(), 0u);

  Task<void> stoppedAlready = engine::Delay(5.0, source.get_token());
  ASSERT_TRUE(stoppedAlready.IsCompleted());
  EXPECT_THAT([&] { stoppedAlready.Result(); },
              ThrowsMessage<engine::TaskCancelledError>(StrEq("Delay was cancelled")));
}

TEST(AsyncRuntimeTest, DelayWithoutARuntimeFails) {
  // The call itself does not throw; the failure is carried by a task that is complete already.
  Task<void> delay = engine::Delay(1.0);

  ASSERT_TRUE(delay.IsCompleted());
  EXPECT_THAT([&] { delay.Result(); }, ThrowsMessage<engine::TaskCancelledError>(
                                           StrEq("Delay: no async runtime is running")));
}

struct MillisecondsCase {
  double seconds;
  std::chrono::milliseconds expected;
};

class SecondsToMillisecondsTest : public testing::TestWithParam<MillisecondsCase> {};

TEST_P(SecondsToMillisecondsTest, ClampsInsteadOfOverflowing) {
  EXPECT_EQ(engine::SecondsToMilliseconds(GetParam().seconds), GetParam().expected);
}

// Fractions are cut off, not rounded: 0.0015 s is 1.5 ms and gives 1. 4.35 has no exact binary
// form but must not fall to 4349. Negative values and NaN give 0, and everything too large ends at
// 2147483647 ms, which 2'147'483.647 s just reaches.
INSTANTIATE_TEST_SUITE_P(
    Values, SecondsToMillisecondsTest,
    testing::Values(MillisecondsCase{1.5, 1500ms}, MillisecondsCase{0.0015, 1ms},
                    MillisecondsCase{4.35, 4350ms}, MillisecondsCase{0.0004, 0ms},
                    MillisecondsCase{0.0, 0ms}, MillisecondsCase{-3.0, 0ms},
                    MillisecondsCase{std::nan(""), 0ms},
                    MillisecondsCase{-std::numeric_limits<double>::infinity(), 0ms},
                    MillisecondsCase{2'147'483.647, engine::kLongestDelay},
                    MillisecondsCase{1e300, engine::kLongestDelay},
                    MillisecondsCase{std::numeric_limits<double>::infinity(),
                                     engine::kLongestDelay}));

struct WallDelayCase {
  double seconds;
  std::string what;
  std::chrono::milliseconds delay;
};

// StillClockTest is a testing::Test already, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class WallDelayTest : public StillClockTest, public testing::WithParamInterface<WallDelayCase> {};

TEST_P(WallDelayTest, HoldsAnOutsideWorkTokenUntilItsClampedDeadline) {
  std::stop_source source;
  Task<void> delay = DelayOffMainThread(GetParam().seconds, source.get_token());

  EXPECT_FALSE(delay.IsCompleted());
  const auto pending = engine.OutsideWork().NextToExpire(clock.Now());
  ASSERT_TRUE(pending.has_value());
  EXPECT_EQ(pending->what, GetParam().what);
  // The clock stands still, so the deadline can be compared exactly.
  EXPECT_EQ(pending->deadline, clock.Now() + GetParam().delay);

  source.request_stop();
  ASSERT_TRUE(delay.IsCompleted());
  EXPECT_THAT([&] { delay.Result(); },
              ThrowsMessage<engine::TaskCancelledError>(StrEq("Delay was cancelled")));
  EXPECT_EQ(engine.OutsideWork().Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Delays, WallDelayTest,
                         testing::Values(WallDelayCase{2.5, "Delay of 2500 ms", 2500ms},
                                         WallDelayCase{0.0015, "Delay of 1 ms", 1ms},
                                         WallDelayCase{1e300, "Delay of 2147483647 ms",
                                                       engine::kLongestDelay}));

TEST_F(StillClockTest, WaitsOfNoMillisecondsOffTheMainThreadEndAtOnce) {
  // 0.0004 s is 0.4 ms and becomes 0. Unlike on the main thread, where such a delay takes a frame,
  // it ends in the call and registers no outside work.
  for (const double seconds : {0.0, -1.0, 0.0004, std::nan("")}) {
    Task<void> delay = DelayOffMainThread(seconds);
    EXPECT_TRUE(delay.IsCompleted()) << seconds;
  }
  EXPECT_EQ(engine.OutsideWork().Pending(), 0u);
}

TEST_F(StillClockTest, ShutdownEndsPendingDelays) {
  // One delay is started on another thread and waits on the wall clock; the other, started here,
  // is an engine timer. Only the first ends with the runtime.
  Task<void> delay = DelayOffMainThread(30.0);
  Task<void> mainThreadDelay = engine::Delay(30.0);

  runtime.reset();

  ASSERT_TRUE(delay.IsCompleted());
  EXPECT_THAT([&] { delay.Result(); }, ThrowsMessage<engine::TaskCancelledError>(StrEq(
                                           "Delay was cancelled: the async runtime shut down")));
  EXPECT_EQ(engine.OutsideWork().Pending(), 0u);
  // Engine timers are the engine's: they end with it, or fire if it runs on.
  EXPECT_FALSE(mainThreadDelay.IsCompleted());
}

TEST(AsyncRuntimeTest, DelayOffTheMainThreadContinuesOnThePoolAtTheWallDeadline) {
  support::HeadlessEngine headless;
  const engine::MonotonicTime start = headless.wallClock.Now();
  std::promise<std::thread::id> resumedOn;
  Task<void> task;
  OnAnotherThread([&] { task = ReportAfterDelay(2.0, resumedOn); });

  // Due, the delay is only handed to the pool; a headless run still waits for its continuation.
  ASSERT_TRUE(headless.workers.WaitForTask());
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_EQ(headless.engine.OutsideWork().Pending(), 1u);
  std::thread::id pool;
  OnAnotherThread([&] {
    pool = std::this_thread::get_id();
    headless.workers.RunAll();
  });

  EXPECT_EQ(resumedOn.get_future().get(), pool);
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(headless.engine.OutsideWork().Pending(), 0u);
  // The manual clock jumps to the deadline it is waited on.
  EXPECT_EQ(headless.wallClock.Now() - start, 2s);
}

TEST(AsyncRuntimeTest, AContinuationStuckOnThePoolHoldsUpNeitherTheNextTimerNorShutdown) {
  support::HeadlessEngine headless;
  std::promise<void> entered;
  std::promise<void> release;
  Task<void> stuck;
  Task<void> next;
  OnAnotherThread([&] {
    stuck = BlockAfterDelay(entered, release.get_future().share());
    next = engine::Delay(2.0);
  });
  ASSERT_TRUE(headless.workers.WaitForTask());
  // The earlier delay is first in the queue.
  std::thread pool([&] { headless.workers.RunOne(); });
  // Waits until the continuation really is blocking the pool thread; without it the following
  // checks could pass before it had started.
  entered.get_future().wait();

  EXPECT_TRUE(headless.workers.WaitForTask());
  headless.workers.RunOne();
  EXPECT_TRUE(next.IsCompleted());
  // Has to return while the continuation is still blocked: release is set only afterwards, so a
  // shutdown that waited for it would hang here.
  headless.asyncRuntime.reset();

  release.set_value();
  pool.join();
  EXPECT_TRUE(stuck.IsCompleted());
}

TEST(AsyncRuntimeTest, WorkComingBackAfterShutdownEndsItsTaskInsteadOfResuming) {
  support::HeadlessEngine headless;
  std::vector<std::string> journal;
  Task<void> task = PoolAndBack(journal);

  headless.asyncRuntime.reset();
  // The jobs run on the test's own thread. The task still gets its pool part done, and its switch
  // back then finds no runtime to return to.
  headless.workers.RunAll();

  EXPECT_EQ(journal, std::vector<std::string>{"worker"});
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_THAT([&] { task.Result(); },
              ThrowsMessage<engine::TaskCancelledError>(
                  StrEq("Task was dropped: the thread that was to resume it is gone")));
}

TEST(AsyncRuntimeTest, JobDroppedByItsExecutorEndsItsTask) {
  support::ManualWallClock clock;
  engine::Engine engine{clock};
  // Held by pointer so that the test can destroy it at a chosen moment, with the job still in its
  // queue.
  auto workers = std::make_unique<support::ManualExecutor>();
  std::vector<std::string> journal;
  Task<void> task;
  {
    const engine::AsyncRuntime::Scope scope(engine, *workers);
    task = PoolAndBack(journal);
  }

  // Destroying the unrun job must end the task, which would otherwise stay pending with nothing
  // left to resume it.
  workers.reset();

  EXPECT_TRUE(journal.empty());
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_THAT([&] { task.Result(); },
              ThrowsMessage<engine::TaskCancelledError>(
                  StrEq("Task was dropped: the thread that was to resume it is gone")));
}

TEST(AsyncRuntimeTest, CompletionAfterShutdownDropsTheMainThreadContinuation) {
  support::HeadlessEngine headless;
  TaskCompletion<int> completion;
  Task<int> value = completion.GetTask();
  std::vector<int> journal;
  Task<void> awaiting = AwaitAndAppend(value, journal);

  headless.asyncRuntime.reset();
  // The awaiting coroutine began on the main thread, so its continuation belongs there and may not
  // run on the completing thread.
  OnAnotherThread([&] { completion.SetResult(3); });
  headless.RunFrames(1);

  EXPECT_TRUE(journal.empty());
  ASSERT_TRUE(awaiting.IsCompleted());
  EXPECT_THROW(awaiting.Result(), engine::TaskCancelledError);
}

TEST(WhenAllTest, CompletesWhenEveryTaskHasThenRethrowsTheFirstFailureInOrder) {
  support::HeadlessEngine headless;
  TaskCompletion<void> first;
  TaskCompletion<void> second;
  TaskCompletion<void> third;
  std::vector<Task<void>> tasks;
  tasks.push_back(first.GetTask());
  tasks.push_back(second.GetTask());
  tasks.push_back(third.GetTask());
  Task<void> all = engine::WhenAll(std::move(tasks));

  // The failures come in reverse order and before the first task ends, so the result shows that
  // position in the list decides, not time, and that a failure does not cut the wait short.
  third.SetException(std::make_exception_ptr(std::runtime_error("third")));
  second.SetException(std::make_exception_ptr(std::runtime_error("second")));
  headless.RunFrames(2);
  EXPECT_FALSE(all.IsCompleted());

  first.SetResult();
  headless.RunFrames(1);

  ASSERT_TRUE(all.IsCompleted());
  EXPECT_THAT([&] { all.Result(); }, ThrowsMessage<std::runtime_error>(StrEq("second")));
  EXPECT_TRUE(engine::WhenAll({}).IsCompleted());
}

TEST(WhenAnyTest, GivesTheFirstToCompleteAndTheOtherCanBeAwaitedAfter) {
  support::HeadlessEngine headless;
  TaskCompletion<int> slow;
  TaskCompletion<void> fast;
  Task<int> slowTask = slow.GetTask();
  Task<void> fastTask = fast.GetTask();
  // The tasks stay with the caller, which is why slowTask can be awaited once any is done.
  Task<std::size_t> any = engine::WhenAny(slowTask, fastTask);
  EXPECT_FALSE(any.IsCompleted());

  fast.SetResult();

  ASSERT_TRUE(any.IsCompleted());
  EXPECT_EQ(any.Result(), 1u);
  EXPECT_FALSE(slowTask.IsCompleted());
  std::vector<int> journal;
  Task<void> later = AwaitAndAppend(slowTask, journal);
  slow.SetResult(9);
  headless.RunFrames(1);
  EXPECT_EQ(journal, std::vector<int>{9});
}

TEST(WhenAnyTest, TasksDoneAlreadyGiveTheFirstIndexAndEmptyOnesThrow) {
  Task<int> one = engine::CompletedTask(1);
  Task<int> two = engine::CompletedTask(2);
  TaskCompletion<int> completion;
  Task<int> pending = completion.GetTask();
  Task<int> empty;

  // Both are done, so the lowest index wins; in the next line the pending task is passed over and
  // index 1 comes back.
  EXPECT_EQ(engine::WhenAny(one, two).Result(), 0u);
  EXPECT_EQ(engine::WhenAny(pending, two).Result(), 1u);
  EXPECT_THAT([&] { (void)engine::WhenAny(empty, one); },
              ThrowsMessage<std::invalid_argument>(StrEq("WhenAny: a task is empty")));
}

TEST(WhenAnyTest, WaitedOnTasksCannotBeAwaitedElsewhereAndMayBeDropped) {
  support::HeadlessEngine headless;
  TaskCompletion<int> first;
  TaskCompletion<int> second;
  Task<int> secondTask = second.GetTask();
  Task<std::size_t> any;
  {
    Task<int> firstTask = first.GetTask();
    // firstTask is destroyed at the end of this block while any still watches it; its completion
    // must get through all the same.
    any = engine::WhenAny(firstTask, secondTask);
  }
  std::vector<int> journal;
  // While WhenAny waits on it, secondTask already has its one awaiter, so a second await fails at
  // once instead of replacing the first.
  Task<void> elsewhere = AwaitAndAppend(secondTask, journal);
  ASSERT_TRUE(elsewhere.IsCompleted());
  EXPECT_THAT([&] { elsewhere.Result(); },
              ThrowsMessage<std::logic_error>(StrEq("Task: it is awaited already")));

  first.SetResult(1);

  ASSERT_TRUE(any.IsCompleted());
  EXPECT_EQ(any.Result(), 0u);
}

}  // namespace
