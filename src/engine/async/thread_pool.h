#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/async/executor.h"

namespace engine {

class ThreadPool final : public IExecutor {
 public:
  // A pool sized for the machine: one thread less than it has cores, at least one.
  [[nodiscard]] static std::size_t DefaultThreadCount();

  explicit ThreadPool(std::size_t threadCount = DefaultThreadCount());
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;
  ~ThreadPool() override;

  // Tasks posted after Shutdown are dropped with a warning.
  void Post(std::function<void()> task) override;
  // Drops tasks that have not started and waits for the running ones. Idempotent.
  void Shutdown();

  [[nodiscard]] std::size_t ThreadCount() const { return workers.size(); }
  // Tasks waiting for a thread.
  [[nodiscard]] std::size_t Pending();

 private:
  void WorkerLoop();

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> tasks;
  std::vector<std::thread> workers;
  bool stopping = false;
};

}  // namespace engine
