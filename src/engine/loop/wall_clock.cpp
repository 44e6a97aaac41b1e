/*
 * Answers time queries from the machine's clocks, except that headless dates are computed from the
 * frame time of the engine being followed.
 */
#include "engine/loop/wall_clock.h"

namespace engine {

MonotonicTime SystemWallClock::Now() const {
  return MonotonicClock::now();
}

UtcTime SystemWallClock::UtcNow() const {
  return std::chrono::system_clock::now();
}

bool SystemWallClock::WaitUntil(std::condition_variable& signal, std::unique_lock<std::mutex>& lock,
                                MonotonicTime deadline, const std::function<bool()>& ready) {
  return signal.wait_until(lock, deadline, ready);
}

HeadlessWallClock::HeadlessWallClock(UtcTime start) : start(start) {}

UtcTime HeadlessWallClock::UtcNow() const {
  if (time == nullptr) return start;
  const auto elapsed = std::chrono::duration<double>(time->realtimeSinceStartup);
  // Game time is a double in seconds; the cast truncates it to the system clock's tick.
  return start + std::chrono::duration_cast<UtcTime::duration>(elapsed);
}

}  // namespace engine
