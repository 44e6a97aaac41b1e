/*
 * Feeds a recorded log to an engine in two ways: as its clock it returns the recorded steps, and
 * from an Input-phase hook it applies screens and pushes events. Both find their frame through the
 * engine's frame count, so there is no separate position to keep in step.
 */
#include "engine/loop/input_replay.h"

#include <utility>

namespace engine {

InputReplay::InputReplay(Engine& engine, InputLog log) : engine(engine), log(std::move(log)) {
  hook = engine.AddPhaseHook(FramePhase::Input, [this] { PushFrame(); });
}

InputReplay::~InputReplay() {
  engine.RemovePhaseHook(hook);
}

double InputReplay::NextFrameDelta(double targetFrameRate) {
  const InputLogFrame* frame = Frame();
  return frame != nullptr ? frame->step : afterTheLog.NextFrameDelta(targetFrameRate);
}

const InputLogFrame* InputReplay::Frame() const {
  const std::int64_t index = engine.GetTime().frameCount;
  if (index < 0 || index >= FrameCount()) return nullptr;
  return &log.frames[static_cast<std::size_t>(index)];
}

void InputReplay::PushFrame() {
  const InputLogFrame* frame = Frame();
  if (frame == nullptr) return;
  // Resized before the events are pushed, the same order in which the log holds them.
  if (frame->screen) {
    engine.GetScreen().Resize(frame->screen->width, frame->screen->height,
                              frame->screen->pixelScale);
  }
  for (const InputEvent& event : frame->events)
    engine.GetInput().Push(event);
}

}  // namespace engine
