#pragma once

// Tasks that any thread posts and the main thread runs, in the order they were posted, in
// the frame's queue phase.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/loop/wall_clock.h"

namespace engine {

class MainThreadQueue {
 public:
  // Any thread.
  void Post(std::function<void()> task);

  // Main thread: runs what was posted before the call; tasks those post wait for the next
  // call. A task that throws is logged and the rest still run. Returns how many ran.
  std::size_t RunPending();

  // Main thread: blocks until a task is pending, `stop` (when given) is set or `deadline` passes
  // on `clock`; true when a task is pending or `stop` is set. Whoever sets `stop` calls Wake.
  bool WaitForPost(IWallClock& clock, MonotonicTime deadline,
                   const std::atomic<bool>* stop = nullptr);
  // Any thread: a blocked WaitForPost looks at its stop flag again.
  void Wake();

  [[nodiscard]] std::size_t Pending() const;

 private:
  mutable std::mutex mutex;
  std::condition_variable posted;
  std::deque<std::function<void()>> tasks;
  // Main thread only: the batch RunPending is working through.
  std::deque<std::function<void()>> running;
};

}  // namespace engine
