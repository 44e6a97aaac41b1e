#pragma once

// Plays an input log back on an engine: the recorded steps become its clock, and each frame's
// screen size and events enter in that frame's Input phase, where the window's would. Past the
// last recorded frame the clock goes on in virtual steps and no input comes.

#include <cstdint>

#include "engine/loop/engine.h"
#include "engine/loop/engine_clock.h"
#include "engine/loop/input_log.h"

namespace engine {

class InputReplay final : public IEngineClock {
 public:
  // Frame N of the log plays as the engine's frame N: make it before the first frame. The
  // engine must outlive it.
  InputReplay(Engine& engine, InputLog log);
  ~InputReplay() override;
  InputReplay(const InputReplay&) = delete;
  InputReplay& operator=(const InputReplay&) = delete;

  [[nodiscard]] double NextFrameDelta(double targetFrameRate) override;

  // Frames the log holds.
  [[nodiscard]] std::int64_t FrameCount() const {
    return static_cast<std::int64_t>(log.frames.size());
  }

 private:
  [[nodiscard]] const InputLogFrame* Frame() const;
  void PushFrame();

  Engine& engine;
  InputLog log;
  VirtualEngineClock afterTheLog;
  PhaseHookId hook;
};

}  // namespace engine
