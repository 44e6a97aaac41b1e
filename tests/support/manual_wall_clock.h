#pragma once

#include <mutex>

#include "engine/loop/wall_clock.h"

namespace support {

// A wall clock that moves only when told to. Waiting on it never blocks: if nothing is ready,
// time jumps to the deadline, as if the wait had run its course.
class ManualWallClock final : public engine::IWallClock {
 public:
  [[nodiscard]] engine::MonotonicTime Now() const override;
  [[nodiscard]] engine::UtcTime UtcNow() const override;
  bool WaitUntil(std::condition_variable& signal, std::unique_lock<std::mutex>& lock,
                 engine::MonotonicTime deadline, const std::function<bool()>& ready) override;

  void Advance(engine::MonotonicClock::duration step);
  [[nodiscard]] int Waits() const;

 private:
  mutable std::mutex mutex;
  engine::MonotonicTime now{std::chrono::hours(1)};
  engine::UtcTime utcStart{std::chrono::sys_days{std::chrono::year{2026} / 1 / 1}};
  engine::MonotonicClock::duration elapsed{};
  int waits = 0;
};

}  // namespace support
