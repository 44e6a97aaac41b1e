#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/async/executor.h"

namespace support {

// Holds posted tasks until the test runs them, on the test's thread.
class ManualExecutor final : public engine::IExecutor {
 public:
  void Post(std::function<void()> task) override;

  // False when nothing was pending.
  bool RunOne();
  // The task posted last, as a faster thread of a pool would finish it first.
  bool RunNewest();
  // Runs until empty, including tasks the tasks post. Returns how many ran.
  std::size_t RunAll();
  [[nodiscard]] std::size_t Pending() const;
  // Blocks until a task is pending, for tasks posted from other threads. False when none came
  // within `limit`, which only keeps a broken test from hanging.
  [[nodiscard]] bool WaitForTask(std::chrono::milliseconds limit = std::chrono::seconds(30));

 private:
  mutable std::mutex mutex;
  std::condition_variable posted;
  std::deque<std::function<void()>> tasks;
};

}  // namespace support
