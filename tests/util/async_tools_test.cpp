/*
 * Checks on which thread and in which frame code continues after awaiting AsyncTools. Small
 * coroutines await one operation and then record the frame number or thread id, which the tests
 * compare with the expected place. Most tests use a headless engine with a manual wall clock and a
 * manual executor, so frames and pool work advance when the test says so. Frame numbers start at
 * 0: RunFrames(3) runs frames 0 to 2 and leaves the count at 3. The last fixture uses the real
 * wall clock, because downloads and processes finish outside the engine's control.
 */
#include "util/async_tools.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/async/task_completion.h"
#include "engine/loop/engine_clock.h"
#include "engine/loop/frame_runner.h"
#include "engine/os/spawned_process.h"
#include "engine/scene/scene_operation.h"
#include "support/headless_engine.h"
#include "support/log_capture.h"
#include "support/loopback_http_server.h"
#include "support/manual_executor.h"
#include "support/manual_wall_clock.h"
#include "util/next_frame_helper.h"

namespace {

using corvane::AsyncTools;
using corvane::NextFrameHelper;
using engine::FramePhase;
using engine::Task;
using Frames = std::vector<std::int64_t>;
using namespace std::chrono_literals;
using testing::StrEq;
using testing::ThrowsMessage;

template <typename Call>
void OnAnotherThread(Call call) {
  // Joining at once means the call has ended before this returns, so lambdas may capture the
  // test's locals by reference and the test can read the results without a lock.
  std::thread(std::move(call)).join();
}

// The argument keeps its own type, so int, float and double each reach Wait unconverted. The
// engine and the frame list are held by reference and must outlive the suspended coroutine.
template <typename Seconds>
Task<void> RecordAfterWait(Seconds seconds, const engine::Engine& engine, Frames& frames) {
  co_await AsyncTools::Wait(seconds);
  frames.push_back(engine.GetTime().frameCount);
}

Task<std::thread::id> ThreadAfterWait(float seconds) {
  co_await AsyncTools::Wait(seconds);
  co_return std::this_thread::get_id();
}

// The promise lets a test block until the coroutine has resumed, whichever thread that happens on.
Task<void> ReportAfterWait(float seconds, std::promise<std::thread::id>& resumedOn) {
  co_await AsyncTools::Wait(seconds);
  resumedOn.set_value(std::this_thread::get_id());
}

Task<std::thread::id> ThreadAfterPoolSwitch() {
  co_await AsyncTools::ToThreadPool();
  co_return std::this_thread::get_id();
}

// The journal is written from two threads but needs no lock: the second write comes after the hop
// back, so the two cannot overlap.
Task<void> PoolAndBack(std::vector<std::string>& journal) {
  co_await AsyncTools::ToThreadPool();
  journal.push_back(AsyncTools::IsMainThread() ? "main" : "worker");
  co_await AsyncTools::ToMainThread();
  journal.push_back(AsyncTools::IsMainThread() ? "main" : "worker");
}

// Awaited on the main thread, so that the completion posts back and wakes a waiting frame.
template <typename T>
Task<T> Awaited(Task<T> task) {
  // The task is a parameter of this coroutine, so it lives in the coroutine's frame until the
  // awaited work is done.
  co_return co_await task;
}

Task<std::thread::id> ThreadAfterDownload(std::string address) {
  co_await AsyncTools::DownloadAsStringAsync(std::move(address));
  co_return std::this_thread::get_id();
}

// The shared pointer is moved into Wait, while the test keeps its own copy so that it can complete
// the operation later.
Task<void> RecordAfterOperation(std::shared_ptr<engine::SceneOperation> operation,
                                const engine::Engine& engine, Frames& frames) {
  co_await AsyncTools::Wait(std::move(operation));
  frames.push_back(engine.GetTime().frameCount);
}

class AsyncToolsTest : public testing::Test {
 protected:
  // Shutdown in the destructor runs before the headless member is destroyed, so the engine and
  // executor given here are still alive at that point.
  AsyncToolsTest() { AsyncTools::Initialize(headless.engine, headless.workers); }
  ~AsyncToolsTest() override { AsyncTools::Shutdown(); }

  // Runs `start` once, inside the Update phase of frame `frame`.
  void InUpdateOf(std::int64_t frame, std::function<void()> start) {
    // The hook stays registered and compares the count in each Update; it fires in the one frame
    // that matches. A frame number that has already passed would not match again.
    headless.engine.AddPhaseHook(FramePhase::Update, [this, frame, start] {
      if (headless.engine.GetTime().frameCount == frame) start();
    });
  }

  support::HeadlessEngine headless;
};

TEST_F(AsyncToolsTest, InitializeRecordsTheMainThread) {
  EXPECT_EQ(AsyncTools::MainThreadId(), std::this_thread::get_id());
  EXPECT_TRUE(AsyncTools::IsMainThread());
  // It starts as true, so a false afterwards can only have come from the call on the other thread.
  bool onAnotherThread = true;
  OnAnotherThread([&] { onAnotherThread = AsyncTools::IsMainThread(); });
  EXPECT_FALSE(onAnotherThread);
}

TEST_F(AsyncToolsTest, WhereAmINamesTheThreadAndTheFrame) {
  support::LogCapture capture;
  headless.RunFrames(3);

  AsyncTools::WhereAmI("Loading");
  std::thread::id worker;
  OnAnotherThread([&] {
    worker = std::this_thread::get_id();
    AsyncTools::WhereAmI("Saving");
  });

  std::ostringstream workerId;
  // The text form of a thread id is up to the library, so the expected line is built by streaming
  // the id in the test as well.
  workerId << worker;
  EXPECT_EQ(capture.Texts(engine::LogLevel::Info),
            (std::vector<std::string>{"Loading: main thread, frame: 3",
                                      "Saving: background thread, id: " + workerId.str()}));
}

TEST_F(AsyncToolsTest, WaitingZeroSecondsOnTheMainThreadContinuesNextFrameNotAtOnce) {
  Frames frames;
  Task<void> waiting;
  bool completedAtOnce = true;
  InUpdateOf(2, [&] {
    // This wait starts inside frame 2 and so resumes in frame 3. The one started below, before
    // frame 0 runs, resumes in frame 1, which gives the expected {1, 3}. A zero wait that
    // continued at once would record 2 and 0.
    waiting = RecordAfterWait(0.0f, headless.engine, frames);
    completedAtOnce = waiting.IsCompleted();
  });
  // Stamped with frame 0 before it runs, so frame 0 counts as its own.
  Task<void> betweenFrames = RecordAfterWait(0, headless.engine, frames);

  headless.RunFrames(5);

  EXPECT_FALSE(completedAtOnce);
  EXPECT_EQ(frames, (Frames{1, 3}));
}

struct MainThreadWaitCase {
  std::function<Task<void>(const engine::Engine&, Frames&)> start;
  std::int64_t frame;
};

class AsyncToolsMainThreadWaitTest : public AsyncToolsTest,
                                     public testing::WithParamInterface<MainThreadWaitCase> {};

TEST_P(AsyncToolsMainThreadWaitTest, PositiveWaitsRunOnTheEngineClock) {
  Frames frames;
  Task<void> waiting = GetParam().start(headless.engine, frames);

  // Frames are numbered from 0, so this runs one frame beyond the expected one. A wait that ends a
  // frame late is then recorded with its wrong number, and one that resumes twice would add a
  // second entry.
  headless.RunFrames(GetParam().frame + 2);

  EXPECT_EQ(frames, Frames{GetParam().frame});
}

INSTANTIATE_TEST_SUITE_P(
    Seconds, AsyncToolsMainThreadWaitTest,
    testing::Values(MainThreadWaitCase{[](const engine::Engine& engine, Frames& frames) {
                                         // The expected frames follow from sixty steps a second
                                         // with the first step taken in frame 0. Two seconds are
                                         // 120 steps, reached in frame 119; half a second is 30
                                         // steps, frame 29; and 1000 ms is 60 steps, frame 59.
                                         // Rounding 1.0009 s up to 1001 ms would push the last
                                         // case to frame 60.
                                         return RecordAfterWait(2, engine, frames);
                                       },
                                       119},
                    MainThreadWaitCase{[](const engine::Engine& engine, Frames& frames) {
                                         return RecordAfterWait(0.5f, engine, frames);
                                       },
                                       29},
                    // 1.0009 s is 1000 whole milliseconds.
                    MainThreadWaitCase{[](const engine::Engine& engine, Frames& frames) {
                                         return RecordAfterWait(1.0009, engine, frames);
                                       },
                                       59}));

TEST_F(AsyncToolsTest, WaitOfNoTimeOffTheMainThreadContinuesAtOnce) {
  // 0.0004 s is less than one whole millisecond, so it counts as no time, just like zero and the
  // negative value.
  for (const float seconds : {-1.0f, 0.0f, 0.0004f}) {
    Task<std::thread::id> waiting;
    std::thread::id caller;
    OnAnotherThread([&] {
      caller = std::this_thread::get_id();
      waiting = ThreadAfterWait(seconds);
    });
    ASSERT_TRUE(waiting.IsCompleted()) << seconds;
    // The same thread id shows that the coroutine ran straight through on its caller and was not
    // handed to the pool.
    EXPECT_EQ(waiting.Result(), caller) << seconds;
  }
}

// The manual wall clock lets the delay end at once; the continuation then waits for the pool.
TEST_F(AsyncToolsTest, WaitOffTheMainThreadContinuesOnThePoolAtTheWallDeadline) {
  const engine::MonotonicTime start = headless.wallClock.Now();
  std::promise<std::thread::id> resumedOn;
  Task<void> waiting;
  OnAnotherThread([&] { waiting = ReportAfterWait(1.5f, resumedOn); });

  // The continuation is posted by the delay, not by this thread, so the test has to wait for it to
  // arrive before running the executor.
  ASSERT_TRUE(headless.workers.WaitForTask());
  std::thread::id pool;
  // A manual executor runs its tasks on whichever thread calls RunAll. Using a fresh thread as the
  // pool gives an id that the resumed coroutine can be matched against.
  OnAnotherThread([&] {
    pool = std::this_thread::get_id();
    headless.workers.RunAll();
  });

  EXPECT_EQ(resumedOn.get_future().get(), pool);
  // The manual clock moves by the length of the delay itself, so 1.5 s shows as exactly 1500 ms
  // without the test sleeping.
  EXPECT_EQ(headless.wallClock.Now() - start, 1500ms);
}

TEST_F(AsyncToolsTest, HugeWaitIsClampedToTheLongestDelay) {
  const engine::MonotonicTime start = headless.wallClock.Now();
  std::promise<std::thread::id> resumedOn;
  Task<void> waiting;
  // The largest float is about 3.4e38 seconds, far beyond what a 64-bit count of milliseconds can
  // hold, so the wait must be limited before it is converted.
  OnAnotherThread([&] { waiting = ReportAfterWait(std::numeric_limits<float>::max(), resumedOn); });

  ASSERT_TRUE(headless.workers.WaitForTask());
  headless.workers.RunAll();
  resumedOn.get_future().get();

  EXPECT_EQ(headless.wallClock.Now() - start, engine::kLongestDelay);
}

TEST_F(AsyncToolsTest, ThreadPoolAwaiterFromAWorkerContinuesAtOnceOnThatWorker) {
  Task<std::thread::id> switched;
  std::thread::id worker;
  OnAnotherThread([&] {
    worker = std::this_thread::get_id();
    switched = ThreadAfterPoolSwitch();
  });

  // Being off the main thread is enough to count as a worker here. The plain thread does not
  // belong to the executor, yet nothing is posted and the coroutine completes on it.
  EXPECT_EQ(headless.workers.Pending(), 0u);
  ASSERT_TRUE(switched.IsCompleted());
  EXPECT_EQ(switched.Result(), worker);
}

TEST_F(AsyncToolsTest, ThreadPoolAndBackToTheMainThread) {
  std::vector<std::string> journal;
  Task<void> hop = PoolAndBack(journal);
  // Started on the main thread, the coroutine stops at its first await with one task posted, and
  // the journal is still empty.
  ASSERT_EQ(headless.workers.Pending(), 1u);

  OnAnotherThread([&] { headless.workers.RunAll(); });
  // The worker half has run and the way back is queued for the main thread. It needs a frame to
  // continue, so "main" is absent until RunFrames.
  EXPECT_EQ(journal, std::vector<std::string>{"worker"});
  headless.RunFrames(1);

  EXPECT_EQ(journal, (std::vector<std::string>{"worker", "main"}));
  EXPECT_TRUE(hop.IsCompleted());
}

TEST_F(AsyncToolsTest, NextFrameHelperRunsEarlierFramesJobsInOrder) {
  std::vector<std::string> journal;
  const auto stamp = [&](const std::string& name) {
    journal.push_back(name + "@" + std::to_string(headless.engine.GetTime().frameCount));
  };
  NextFrameHelper::Enqueue([&] {
    stamp("first");
    // A job queued while the jobs are being run belongs to the current frame, so it must wait for
    // the next one. Running it in the same pass would stamp it with frame 1, and a job that queues
    // itself again would never let the frame end.
    NextFrameHelper::Enqueue([&] { stamp("queued during the update"); });
  });
  NextFrameHelper::Enqueue([&] { stamp("second"); });
  InUpdateOf(1, [&] { NextFrameHelper::Enqueue([&] { stamp("from frame 1"); }); });

  headless.RunFrames(1);
  // The first two jobs were queued at count 0, so frame 0 counts as their own frame and leaves
  // them alone.
  EXPECT_TRUE(journal.empty());
  headless.RunFrames(3);

  // Both later jobs are queued during frame 1 and run in frame 2, in the order in which they were
  // queued.
  EXPECT_EQ(journal, (std::vector<std::string>{"first@1", "second@1", "queued during the update@2",
                                               "from frame 1@2"}));
}

TEST_F(AsyncToolsTest, WaitsForTasksAndForASceneOperation) {
  engine::TaskCompletion<void> first;
  engine::TaskCompletion<void> second;
  std::vector<Task<void>> tasks;
  tasks.push_back(first.GetTask());
  tasks.push_back(second.GetTask());
  Task<void> all = AsyncTools::Wait(std::move(tasks));
  auto operation =
      std::make_shared<engine::SceneOperation>(engine::SceneOperationKind::Load, "Level");
  Frames frames;
  Task<void> loaded = RecordAfterOperation(operation, headless.engine, frames);

  // The tasks are completed in reverse order. With the second one done, two frames still pass
  // without completing the combined wait, which shows that it needs both.
  second.SetResult();
  headless.RunFrames(2);
  EXPECT_FALSE(all.IsCompleted());
  first.SetResult();
  InUpdateOf(3, [&] { operation->Complete(); });
  // Frames 0 and 1 have run, so this covers frames 2 to 5. The operation completes in frame 3, and
  // frame 5 is just far enough for the continuation to be recorded.
  headless.RunFrames(4);

  EXPECT_TRUE(all.IsCompleted());
  // Looked at in frame 4's Update, then back through the main-thread queue in frame 5.
  EXPECT_EQ(frames, Frames{5});
}

// This is a plain test without a fixture because it needs to begin with no runtime installed; the
// first check depends on that.
TEST(AsyncToolsSetupTest, InstallsARuntimeOnlyWhenNoneIsThere) {
  EXPECT_THAT(
      [] { NextFrameHelper::Enqueue([] {}); },
      ThrowsMessage<std::logic_error>(StrEq("NextFrameHelper: AsyncTools is not initialized")));
  support::ManualWallClock clock;
  engine::Engine engine{clock};
  support::ManualExecutor workers;

  AsyncTools::Initialize(engine, workers);
  ASSERT_NE(engine::AsyncRuntime::Current(), nullptr);
  EXPECT_TRUE(engine::AsyncRuntime::Current()->RunsOn(engine, workers));
  EXPECT_TRUE(AsyncTools::IsMainThread());
  AsyncTools::Shutdown();
  // The runtime was installed by Initialize, as none was there before, and so Shutdown takes it
  // away again.
  EXPECT_EQ(engine::AsyncRuntime::Current(), nullptr);

  // The headless engine brings an async runtime of its own. Initialize accepts an existing runtime
  // when it belongs to the engine it is given, as in the fixture above, but throws here because
  // this one belongs to a different engine.
  support::HeadlessEngine headless;
  EXPECT_THAT([&] { AsyncTools::Initialize(engine, workers); },
              ThrowsMessage<std::logic_error>(
                  StrEq("AsyncTools: an async runtime for another engine is installed")));
}

// A headless run on the real wall clock: a frame blocks on the main-thread queue while a
// download or a process is pending, until it posts back.
class AsyncToolsOutsideWorkTest : public testing::Test {
 protected:
  AsyncToolsOutsideWorkTest() { AsyncTools::Initialize(engine, workers); }
  ~AsyncToolsOutsideWorkTest() override { AsyncTools::Shutdown(); }

  // Frames until `task` completes; each blocks while the outside work is pending.
  template <typename T>
  void RunUntilDone(const Task<T>& task) {
    // The cap of ten frames ends the loop if frames pass without the task finishing. The task may
    // therefore still be incomplete on return, so callers assert IsCompleted before they read the
    // result.
    for (int frame = 0; frame < 10 && !task.IsCompleted(); ++frame)
      runner.RunFrame();
  }

  engine::SystemWallClock wallClock;
  engine::Engine engine{wallClock};
  engine::VirtualEngineClock engineClock;
  engine::FrameRunner runner{engine, engineClock, {}};
  support::ManualExecutor workers;
  // Outlives the downloads' client, which Shutdown destroys: an open connection would hold the
  // server's stop.
  support::LoopbackHttpServer server;
};

TEST_F(AsyncToolsOutsideWorkTest, DownloadsTextAndBytes) {
  server.Answer("/config", 200, R"({"levels": 30})");
  // The length is passed explicitly because the text contains a zero byte; built from the literal
  // alone, the string would end after "A".
  server.Answer("/blob", 200, std::string("A\0B", 3));

  // The request carries a query, yet the answer registered for the bare path serves it. Both
  // downloads are started before the first frame runs, so they are pending together.
  Task<std::string> text = Awaited(AsyncTools::DownloadAsStringAsync(server.Url("/config?key=1")));
  Task<std::vector<std::byte>> bytes =
      Awaited(AsyncTools::DownloadAsBytesAsync(server.Url("/blob")));
  RunUntilDone(text);
  RunUntilDone(bytes);

  ASSERT_TRUE(text.IsCompleted());
  EXPECT_EQ(text.Result(), R"({"levels": 30})");
  ASSERT_TRUE(bytes.IsCompleted());
  EXPECT_EQ(bytes.Result(), (std::vector<std::byte>{std::byte{'A'}, std::byte{0}, std::byte{'B'}}));
}

TEST_F(AsyncToolsOutsideWorkTest, FailedAndCancelledDownloadsThrow) {
  std::stop_source cancel;
  // Stop is requested before the download is started, so the outcome does not depend on how fast
  // the server answers.
  cancel.request_stop();

  Task<std::string> missing = Awaited(AsyncTools::DownloadAsStringAsync(server.Url("/missing")));
  // No answer is registered for this path either. The cancellation must win, so the error is
  // TaskCancelledError rather than a 404.
  Task<std::string> cancelled =
      Awaited(AsyncTools::DownloadAsStringAsync(server.Url("/config"), cancel.get_token()));
  RunUntilDone(missing);
  RunUntilDone(cancelled);

  ASSERT_TRUE(missing.IsCompleted());
  // The failure is stored in the task: it counts as completed, and the exception comes out when
  // Result is called.
  EXPECT_THAT([&] { (void)missing.Result(); },
              ThrowsMessage<std::runtime_error>(
                  StrEq("Download of http://127.0.0.1/missing answered 404")));
  ASSERT_TRUE(cancelled.IsCompleted());
  EXPECT_THAT([&] { (void)cancelled.Result(); },
              ThrowsMessage<engine::TaskCancelledError>(
                  StrEq("Download of http://127.0.0.1/config was cancelled")));
}

TEST_F(AsyncToolsOutsideWorkTest, DownloadAwaitedOffTheMainThreadContinuesOnThePool) {
  // Held, so that the download is still running when it is awaited.
  server.Handle("GET", "/held", [this](const auto&, auto&) { server.Hold(); });
  Task<std::thread::id> waiting;
  OnAnotherThread([&] { waiting = ThreadAfterDownload(server.Url("/held")); });
  // The request is now known to be inside the handler, so releasing it finishes a download that
  // has already been awaited.
  ASSERT_TRUE(server.WaitUntilHeld(1));

  server.Release();

  ASSERT_TRUE(workers.WaitForTask());
  // The download is over, but its continuation sits in the executor. The coroutine makes no
  // progress until RunAll, and then runs on the thread that called it.
  EXPECT_FALSE(waiting.IsCompleted());
  std::thread::id pool;
  OnAnotherThread([&] {
    pool = std::this_thread::get_id();
    workers.RunAll();
  });
  ASSERT_TRUE(waiting.IsCompleted());
  EXPECT_EQ(waiting.Result(), pool);
}

TEST_F(AsyncToolsOutsideWorkTest, WaitsForAProcessToExit) {
  const std::vector<std::string> argv = {"/bin/sh", "-c", "exit 3"};
  // The process object stays in the test's scope for the whole wait.
  engine::SpawnedProcess process = engine::SpawnedProcess::Start(argv);

  Task<int> exited = Awaited(AsyncTools::WaitForExit(process));
  RunUntilDone(exited);

  ASSERT_TRUE(exited.IsCompleted());
  // The value is the exit code given to the shell. Being non-zero, it shows that the code is
  // handed back as a result and not turned into an exception.
  EXPECT_EQ(exited.Result(), 3);
}

}  // namespace
