/*
 * Hands closures from posting threads to the thread that calls RunPending, through a deque under
 * one mutex; WaitForPost sleeps until something is queued.
 */
#include "engine/main_thread_queue.h"

#include <exception>
#include <utility>

#include "engine/log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex);
    tasks.push_back(std::move(task));
  }
  posted.notify_one();
}

std::size_t MainThreadQueue::RunPending() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex);
    // Swapping the batch out lets tasks run without the mutex, so a task may itself Post; that one
    // waits for the next call.
    batch.swap(tasks);
  }
  for (auto& task : batch) {
    try {
      task();
    } catch (const std::exception& error) {
      log::Error("Main-thread task failed: {}", error.what());
    }
  }
  return batch.size();
}

bool MainThreadQueue::WaitForPost(IWallClock& clock, MonotonicTime deadline) {
  std::unique_lock lock(mutex);
  return clock.WaitUntil(posted, lock, deadline, [this] { return !tasks.empty(); });
}

std::size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex);
  return tasks.size();
}

}  // namespace engine
