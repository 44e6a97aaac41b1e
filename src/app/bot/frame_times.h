#pragma once

// How long each frame's work takes on the wall clock, from the start of its Input phase to the
// end of its Present phase: the pacing sleep between frames is left out, so the figures are what
// a frame costs, in a window as headless.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/loop/engine.h"

namespace twindle {

class FrameTimes {
 public:
  // Measures from the next frame on; the engine must outlive it. Its hooks go last in their
  // phases when made after the backend's.
  explicit FrameTimes(engine::Engine& engine);
  ~FrameTimes();
  FrameTimes(const FrameTimes&) = delete;
  FrameTimes& operator=(const FrameTimes&) = delete;

  [[nodiscard]] std::size_t Count() const { return milliseconds.size(); }
  // The nearest-rank percentile in milliseconds, `percent` from 0 to 100; none before a frame.
  [[nodiscard]] std::optional<double> Percentile(double percent) const;
  // "1234 frames, frame time p50 0.410 ms, p95 0.920 ms, p99 1.300 ms"
  [[nodiscard]] std::string Summary() const;

 private:
  engine::Engine& engine;
  std::optional<std::chrono::steady_clock::time_point> frameStart;
  std::vector<double> milliseconds;
  engine::PhaseHookId startHook;
  engine::PhaseHookId endHook;
};

}  // namespace twindle
