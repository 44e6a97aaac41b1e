#pragma once

// The wall clock measures deadlines on outside work (fetches, worker tasks, process waits) and
// gives dates. The engine clock, which drives frames, is separate (engine_clock.h).

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "engine/loop/time.h"

namespace engine {

using MonotonicClock = std::chrono::steady_clock;
using MonotonicTime = MonotonicClock::time_point;
using UtcTime = std::chrono::system_clock::time_point;

class IWallClock {
 public:
  virtual ~IWallClock() = default;

  [[nodiscard]] virtual MonotonicTime Now() const = 0;
  [[nodiscard]] virtual UtcTime UtcNow() const = 0;
  // Blocks on `signal` until `ready()` holds or `deadline` passes on this clock, and returns
  // ready(). `lock` must hold the mutex that guards what `ready` reads.
  virtual bool WaitUntil(std::condition_variable& signal, std::unique_lock<std::mutex>& lock,
                         MonotonicTime deadline, const std::function<bool()>& ready) = 0;
};

// The machine's clocks.
class SystemWallClock : public IWallClock {
 public:
  [[nodiscard]] MonotonicTime Now() const override;
  [[nodiscard]] UtcTime UtcNow() const override;
  bool WaitUntil(std::condition_variable& signal, std::unique_lock<std::mutex>& lock,
                 MonotonicTime deadline, const std::function<bool()>& ready) override;
};

// Headless runs: deadlines stay real, but dates are the start time plus game time, so saves
// and schedules written by a replay come out the same.
class HeadlessWallClock final : public SystemWallClock {
 public:
  explicit HeadlessWallClock(UtcTime start);

  // The engine is made after its clock, so it is followed from then on; until then dates are
  // the start time.
  void Follow(const Time& engineTime) { time = &engineTime; }
  [[nodiscard]] UtcTime UtcNow() const override;

 private:
  const Time* time = nullptr;
  UtcTime start;
};

}  // namespace engine
