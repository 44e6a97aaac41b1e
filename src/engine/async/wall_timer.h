#pragma once

// Callbacks due at wall-clock deadlines, run on one timer thread of their own, earliest first,
// ties in the order they were scheduled. Shutting down never waits on a callback: a thread busy
// in one is left to finish it on its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "engine/loop/wall_clock.h"

namespace engine {

struct WallTimerId {
  std::uint64_t value = 0;
  bool operator==(const WallTimerId&) const = default;
};

class WallTimer {
 public:
  explicit WallTimer(IWallClock& clock);
  WallTimer(const WallTimer&) = delete;
  WallTimer& operator=(const WallTimer&) = delete;
  ~WallTimer();

  // Any thread. After Shutdown the callback is dropped at once and the id is null.
  WallTimerId Schedule(MonotonicTime deadline, std::function<void()> callback);
  // Any thread. The callback of a timer that had not fired, handed back so that the caller
  // destroys it outside the timer's lock; empty when it fired, was cancelled or never was.
  [[nodiscard]] std::function<void()> Cancel(WallTimerId id);
  // Stops the thread and destroys the callbacks that had not fired, on the calling thread.
  // Idempotent.
  void Shutdown();

  [[nodiscard]] std::size_t Pending() const;

 private:
  struct State;

  static void Run(const std::shared_ptr<State>& state);

  std::shared_ptr<State> state;
  std::thread thread;
};

}  // namespace engine
