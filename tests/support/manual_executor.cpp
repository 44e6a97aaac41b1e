/*
 * Queues tasks from other code under a mutex and runs them one at a time on whichever thread calls
 * a run method, taking from the front or the back of the queue.
 */
#include "support/manual_executor.h"

#include <utility>

namespace support {

void ManualExecutor::Post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex);
    tasks.push_back(std::move(task));
  }
  posted.notify_all();
}

bool ManualExecutor::RunOne() {
  std::function<void()> task;
  {
    std::lock_guard lock(mutex);
    if (tasks.empty()) return false;
    task = std::move(tasks.front());
    tasks.pop_front();
  }
  // The lock is released before the task runs: a task may call Post, which takes this same
  // non-recursive mutex and would otherwise deadlock.
  task();
  return true;
}

bool ManualExecutor::RunNewest() {
  std::function<void()> task;
  {
    std::lock_guard lock(mutex);
    if (tasks.empty()) return false;
    task = std::move(tasks.back());
    tasks.pop_back();
  }
  task();
  return true;
}

std::size_t ManualExecutor::RunAll() {
  std::size_t ran = 0;
  while (RunOne())
    ++ran;
  return ran;
}

std::size_t ManualExecutor::Pending() const {
  std::lock_guard lock(mutex);
  return tasks.size();
}

bool ManualExecutor::WaitForTask(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex);
  return posted.wait_for(lock, limit, [this] { return !tasks.empty(); });
}

}  // namespace support
