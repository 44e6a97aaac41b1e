#include "engine/loop/main_thread_queue.h"

#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace {

TEST(MainThreadQueueTest, TasksPostedFromWorkersRunOnTheMainThreadInPostOrder) {
  constexpr int kThreads = 4;
  constexpr int kTasksPerThread = 1000;
  engine::MainThreadQueue queue;
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::vector<int>> seen(kThreads);
  int offMainThread = 0;

  std::vector<std::thread> workers;
  for (int thread = 0; thread < kThreads; ++thread) {
    workers.emplace_back([&, thread] {
      for (int task = 0; task < kTasksPerThread; ++task) {
        queue.Post([&, thread, task] {
          if (std::this_thread::get_id() != mainThread) ++offMainThread;
          seen[thread].push_back(task);
        });
      }
    });
  }
  for (auto& worker : workers)
    worker.join();

  EXPECT_EQ(queue.RunPending(), static_cast<std::size_t>(kThreads * kTasksPerThread));
  EXPECT_EQ(offMainThread, 0);
  for (const auto& tasks : seen) {
    ASSERT_EQ(tasks.size(), static_cast<std::size_t>(kTasksPerThread));
    for (int task = 0; task < kTasksPerThread; ++task)
      EXPECT_EQ(tasks[task], task);
  }
}

TEST(MainThreadQueueTest, TaskPostedWhileRunningWaitsForTheNextRun) {
  engine::MainThreadQueue queue;
  int runs = 0;
  queue.Post([&] {
    ++runs;
    queue.Post([&] { ++runs; });
  });

  EXPECT_EQ(queue.RunPending(), 1u);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(queue.Pending(), 1u);
  EXPECT_EQ(queue.RunPending(), 1u);
  EXPECT_EQ(runs, 2);
}

TEST(MainThreadQueueTest, ThrowingTaskIsLoggedAndTheRestRun) {
  support::LogCapture capture;
  engine::MainThreadQueue queue;
  bool after = false;
  queue.Post([] { throw std::runtime_error("lost connection"); });
  queue.Post([&] { after = true; });

  queue.RunPending();

  EXPECT_TRUE(after);
  EXPECT_TRUE(
      capture.Contains(engine::LogLevel::Error, "Main-thread task failed: lost connection"));
}

}  // namespace
