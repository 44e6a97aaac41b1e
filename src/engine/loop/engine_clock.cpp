/*
 * Gives the seconds the next frame covers, either one step of the target rate or the measured time
 * since the previous call.
 */
#include "engine/loop/engine_clock.h"

#include <algorithm>

namespace engine {

namespace {

double StepOf(double targetFrameRate) {
  // Rates below 1 count as 1, so a rate of 0 gives a one-second step instead of a division by
  // zero.
  return 1.0 / std::max(targetFrameRate, 1.0);
}

}  // namespace

double VirtualEngineClock::NextFrameDelta(double targetFrameRate) {
  return StepOf(targetFrameRate);
}

RealEngineClock::RealEngineClock(const IWallClock& wallClock) : wallClock(wallClock) {}

double RealEngineClock::NextFrameDelta(double targetFrameRate) {
  const MonotonicTime now = wallClock.Now();
  if (!started) {
    started = true;
    previous = now;
    return StepOf(targetFrameRate);
  }
  const double elapsed = std::chrono::duration<double>(now - previous).count();
  previous = now;
  return std::clamp(elapsed, 0.0, kMaxFrameDelta);
}

}  // namespace engine
