#include "engine/loop/main_thread_queue.h"

#include <utility>

#include "engine/log/logged_call.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex);
    tasks.push_back(std::move(task));
  }
  posted.notify_one();
}

std::size_t MainThreadQueue::RunPending() {
  // Swapped with a member so that an idle frame neither allocates nor frees.
  {
    std::lock_guard lock(mutex);
    if (tasks.empty()) return 0;
    running.swap(tasks);
  }
  const std::size_t count = running.size();
  for (auto& task : running)
    CallLogged("Main-thread task", task);
  running.clear();
  return count;
}

bool MainThreadQueue::WaitForPost(IWallClock& clock, MonotonicTime deadline,
                                  const std::atomic<bool>* stop) {
  std::unique_lock lock(mutex);
  return clock.WaitUntil(posted, lock, deadline, [this, stop] {
    return !tasks.empty() || (stop != nullptr && stop->load());
  });
}

void MainThreadQueue::Wake() {
  // Taken once so that a waiter between its check and its sleep cannot miss the notification.
  { const std::lock_guard lock(mutex); }
  posted.notify_all();
}

std::size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex);
  return tasks.size();
}

}  // namespace engine
