#pragma once

// Drives an Engine frame after frame: headless on the virtual clock as fast as it can (waiting,
// without ticking, while outside work it depends on is pending), or in real time paced to the
// target frame rate.

#include <atomic>
#include <cstdint>
#include <optional>

#include "engine/loop/engine.h"
#include "engine/loop/engine_clock.h"

namespace engine {

enum class FramePacing {
  None,        // headless: no sleeping
  TargetRate,  // sleep to the target frame rate where nothing else (vsync) holds frames back
};

struct FrameRunnerDef {
  FramePacing pacing = FramePacing::None;
  // Block between frames while outside work is pending and nothing has posted back.
  bool waitOnOutsideWork = true;
  std::optional<std::int64_t> maxFrames;
  // Set from a signal handler or another thread to end the run after the current frame. A wait
  // on outside work ends at once when the setter then calls the engine's MainQueue().Wake()
  // (StopSignals does both).
  const std::atomic<bool>* stopRequested = nullptr;
};

class FrameRunner {
 public:
  FrameRunner(Engine& engine, IEngineClock& clock, FrameRunnerDef def);

  // Runs until maxFrames, a stop request or Engine::RequestQuit. Returns the frames run.
  std::int64_t Run();
  // One frame, after any wait on outside work.
  void RunFrame();

 private:
  [[nodiscard]] bool ShouldStop(std::int64_t framesRun) const;
  [[nodiscard]] bool StopRequested() const;
  void WaitOnOutsideWork();
  void PaceFrame(MonotonicTime frameStart);

  Engine& engine;
  IEngineClock& clock;
  FrameRunnerDef def;
};

}  // namespace engine
