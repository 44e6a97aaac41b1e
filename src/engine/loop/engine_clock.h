#pragma once

// The engine clock decides how long each frame is. Headless it is virtual: every frame lasts
// exactly one target-rate step and nothing sleeps, so runs are deterministic and fast.

#include "engine/loop/wall_clock.h"

namespace engine {

class IEngineClock {
 public:
  virtual ~IEngineClock() = default;
  // Seconds the coming frame covers.
  [[nodiscard]] virtual double NextFrameDelta(double targetFrameRate) = 0;
};

class VirtualEngineClock final : public IEngineClock {
 public:
  [[nodiscard]] double NextFrameDelta(double targetFrameRate) override;
};

// Real time since the previous frame, clamped so that a stall (a debugger, a slow disk) does
// not turn into one huge step.
class RealEngineClock final : public IEngineClock {
 public:
  static constexpr double kMaxFrameDelta = 0.1;

  explicit RealEngineClock(const IWallClock& wallClock);

  [[nodiscard]] double NextFrameDelta(double targetFrameRate) override;

 private:
  const IWallClock& wallClock;
  MonotonicTime previous{};
  bool started = false;
};

}  // namespace engine
