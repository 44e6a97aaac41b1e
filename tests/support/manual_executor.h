#pragma once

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
  // Runs until empty, including tasks the tasks post. Returns how many ran.
  std::size_t RunAll();
  [[nodiscard]] std::size_t Pending() const;

 private:
  mutable std::mutex mutex;
  std::deque<std::function<void()>> tasks;
};

}  // namespace support
