/*
 * Checks where pool tasks run, what shutdown does with running and queued ones, and that a
 * throwing task does not end its worker. Promises and futures hold the threads at known points, so
 * no test relies on sleeping.
 */
#include "engine/async/thread_pool.h"

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace {

TEST(ThreadPoolTest, RunsTasksOffTheCallingThread) {
  engine::ThreadPool pool(3);
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> ran = 0;
  std::atomic<int> onCaller = 0;
  std::vector<std::future<void>> done;
  for (int index = 0; index < 100; ++index) {
    auto finished = std::make_shared<std::promise<void>>();
    done.push_back(finished->get_future());
    pool.Post([&, finished] {
      if (std::this_thread::get_id() == caller) ++onCaller;
      ++ran;
      // Comes last, so both counters are up to date once the future is ready.
      finished->set_value();
    });
  }
  for (auto& future : done)
    future.wait();

  EXPECT_EQ(ran, 100);
  EXPECT_EQ(onCaller, 0);
  EXPECT_EQ(pool.ThreadCount(), 3u);
}

TEST(ThreadPoolTest, ShutdownFinishesRunningTasksAndDropsQueuedOnes) {
  support::LogCapture capture;
  // With a single worker, the second task stays queued while the first waits at the gate.
  engine::ThreadPool pool(1);
  std::promise<void> started;
  std::promise<void> gate;
  std::atomic<bool> runningFinished = false;
  std::atomic<bool> queuedRan = false;
  pool.Post([&] {
    started.set_value();
    gate.get_future().wait();
    runningFinished = true;
  });
  pool.Post([&] { queuedRan = true; });
  // Without this wait the first task might still be queued and be dropped too.
  started.get_future().wait();

  // Shutdown blocks until the running task ends, and that task needs the gate opened below, so it
  // gets its own thread.
  std::thread stopper([&] { pool.Shutdown(); });
  // Shutdown empties the queue before it waits for the running task.
  while (pool.Pending() != 0)
    std::this_thread::yield();
  gate.set_value();
  stopper.join();

  EXPECT_TRUE(runningFinished);
  EXPECT_FALSE(queuedRan);

  pool.Post([&] { queuedRan = true; });
  EXPECT_FALSE(queuedRan);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                               "Worker task dropped: the thread pool is shut down"));
  pool.Shutdown();
}

TEST(ThreadPoolTest, ThrowingTaskIsLoggedAndTheWorkerLivesOn) {
  support::LogCapture capture;
  engine::ThreadPool pool(1);
  std::promise<void> after;
  pool.Post([] { throw std::runtime_error("disk gone"); });
  pool.Post([&] { after.set_value(); });
  // The only worker must survive the throw to get here.
  after.get_future().wait();
  pool.Shutdown();

  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Worker task failed: disk gone"));
}

}  // namespace
