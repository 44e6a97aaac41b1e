/*
 * Keeps a monotonic time and a running total of elapsed time that grow by the same steps under one
 * mutex, so UTC time, a fixed start plus that total, stays in step.
 */
#include "support/manual_wall_clock.h"

namespace support {

engine::MonotonicTime ManualWallClock::Now() const {
  std::lock_guard lock(mutex);
  return now;
}

engine::UtcTime ManualWallClock::UtcNow() const {
  std::lock_guard lock(mutex);
  return utcStart + std::chrono::duration_cast<engine::UtcTime::duration>(elapsed);
}

bool ManualWallClock::WaitUntil(std::condition_variable&, std::unique_lock<std::mutex>&,
                                engine::MonotonicTime deadline,
                                const std::function<bool()>& ready) {
  // The condition is called outside this clock's mutex, so it may itself read the clock.
  if (ready()) return true;
  {
    std::lock_guard lock(mutex);
    ++waits;
    // A deadline already reached moves nothing, so waiting cannot turn time back.
    if (deadline > now) {
      elapsed += deadline - now;
      now = deadline;
    }
  }
  return ready();
}

void ManualWallClock::Advance(engine::MonotonicClock::duration step) {
  std::lock_guard lock(mutex);
  now += step;
  elapsed += step;
}

int ManualWallClock::Waits() const {
  std::lock_guard lock(mutex);
  return waits;
}

}  // namespace support
