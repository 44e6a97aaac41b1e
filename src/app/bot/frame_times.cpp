/*
 * Two phase hooks bracket a frame: the one at Input notes the time, the one at Present appends the
 * milliseconds since then to a list. The list keeps each measured frame, and percentiles are
 * worked out from it on request.
 */
#include "app/bot/frame_times.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

namespace twindle {

FrameTimes::FrameTimes(engine::Engine& engine) : engine(engine) {
  startHook = engine.AddPhaseHook(engine::FramePhase::Input,
                                  [this] { frameStart = std::chrono::steady_clock::now(); });
  endHook = engine.AddPhaseHook(engine::FramePhase::Present, [this] {
    // Without a start there is nothing to measure, as when the hooks were added after the frame's
    // Input phase. The reset below keeps one start from being used twice.
    if (!frameStart) return;
    const std::chrono::duration<double, std::milli> taken =
        std::chrono::steady_clock::now() - *frameStart;
    milliseconds.push_back(taken.count());
    frameStart.reset();
  });
}

FrameTimes::~FrameTimes() {
  engine.RemovePhaseHook(endHook);
  engine.RemovePhaseHook(startHook);
}

std::optional<double> FrameTimes::Percentile(double percent) const {
  if (milliseconds.empty()) return std::nullopt;
  std::vector<double> sorted = milliseconds;
  std::sort(sorted.begin(), sorted.end());
  const double rank =
      std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
  // Ten samples at 95 percent give rank ceil(9.5) = 10, so index 9. Zero percent gives rank 0,
  // raised to 1 because the unsigned index would wrap below zero.
  const auto index = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
  return sorted[std::min(index, sorted.size() - 1)];
}

std::string FrameTimes::Summary() const {
  if (milliseconds.empty()) return "no frames";
  return fmt::format("{} frames, frame time p50 {:.3f} ms, p95 {:.3f} ms, p99 {:.3f} ms",
                     milliseconds.size(), *Percentile(50.0), *Percentile(95.0), *Percentile(99.0));
}

}  // namespace twindle
