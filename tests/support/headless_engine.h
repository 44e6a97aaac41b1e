#pragma once

#include <cstdint>
#include <optional>

#include "engine/async/async_runtime.h"
#include "engine/loop/engine.h"
#include "engine/loop/engine_clock.h"
#include "engine/loop/frame_runner.h"
#include "support/manual_executor.h"
#include "support/manual_wall_clock.h"

namespace support {

// An engine on the virtual clock with a manual wall clock and manual workers: every frame is
// exactly 1/60 s, nothing sleeps, nothing runs unless the test says so. The first one alive
// installs the async runtime over its engine and manual workers (tasks, delays and thread
// switches use it); one made while another is alive runs without.
class HeadlessEngine {
 public:
  HeadlessEngine();

  // Frames through the real runner, so waits on outside work behave as in a headless run.
  void RunFrames(std::int64_t count);

  ManualWallClock wallClock;
  ManualExecutor workers;
  engine::Engine engine{wallClock};
  engine::VirtualEngineClock engineClock;
  engine::FrameRunner runner{engine, engineClock, {}};
  std::optional<engine::AsyncRuntime::Scope> asyncRuntime;
};

}  // namespace support
