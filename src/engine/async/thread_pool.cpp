/*
 * Runs posted jobs on a fixed set of threads sharing one mutex-guarded queue, oldest first. Post
 * wakes a worker for each job; Shutdown sets the stop flag, empties the queue and joins the
 * workers.
 */
#include "engine/async/thread_pool.h"

#include <algorithm>
#include <utility>

#include "engine/log/log.h"
#include "engine/log/logged_call.h"

namespace engine {

std::size_t ThreadPool::DefaultThreadCount() {
  const std::size_t cores = std::thread::hardware_concurrency();
  // An unknown core count is reported as 0: 0 and 1 give one thread, 8 gives 7.
  return std::max<std::size_t>(1, cores > 1 ? cores - 1 : 1);
}

ThreadPool::ThreadPool(std::size_t threadCount) {
  workers.reserve(std::max<std::size_t>(threadCount, 1));
  for (std::size_t index = 0; index < std::max<std::size_t>(threadCount, 1); ++index) {
    workers.emplace_back([this] { WorkerLoop(); });
  }
}

ThreadPool::~ThreadPool() {
  Shutdown();
}

void ThreadPool::Post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex);
    if (stopping) {
      log::Warning("Worker task dropped: the thread pool is shut down");
      return;
    }
    tasks.push_back(std::move(task));
  }
  wake.notify_one();
}

void ThreadPool::Shutdown() {
  // Declared outside the lock so that dropped jobs are destroyed after its release: destroying one
  // may run code that posts here again.
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex);
    if (stopping && workers.empty()) return;
    stopping = true;
    dropped.swap(tasks);
  }
  wake.notify_all();
  for (auto& worker : workers) {
    if (worker.joinable()) worker.join();
  }
  workers.clear();
}

std::size_t ThreadPool::Pending() {
  std::lock_guard lock(mutex);
  return tasks.size();
}

void ThreadPool::WorkerLoop() {
  while (true) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [this] { return stopping || !tasks.empty(); });
      // Tested before the queue is read: Shutdown has emptied it, so front() would be invalid.
      if (stopping) return;
      task = std::move(tasks.front());
      tasks.pop_front();
    }
    CallLogged("Worker task", task);
  }
}

}  // namespace engine
