/*
 * Records a running engine through an Input-phase hook and an input listener. The hook flushes the
 * earlier lines and writes the frame's step and any new screen, and the listener adds events under
 * the engine's current frame count. The first stream failure sets a flag that ends further
 * writing.
 */
#include "engine/loop/input_recorder.h"

#include <ostream>

#include "engine/log/log.h"

namespace engine {

InputRecorder::InputRecorder(Engine& engine, std::ostream& out, std::optional<std::uint64_t> seed)
    : engine(engine), out(out), writer(out) {
  writer.WriteHeader(seed);
  Flush();
  hook = engine.AddPhaseHook(FramePhase::Input, [this] { StartFrame(); });
  listener = engine.GetInput().AddListener([this](const InputEvent& event) { Record(event); });
}

InputRecorder::~InputRecorder() {
  // Both callbacks capture this object, so they are removed before its members go.
  engine.GetInput().RemoveListener(listener);
  engine.RemovePhaseHook(hook);
  Flush();
}

void InputRecorder::StartFrame() {
  Flush();
  if (failed) return;
  const Time& time = engine.GetTime();
  writer.WriteStep(time.frameCount, time.unscaledDeltaTime);
  const Screen& current = engine.GetScreen();
  const InputLogScreen now{current.Width(), current.Height(), current.PixelScale()};
  // The remembered screen starts empty, so the first recorded frame gets a screen line whatever
  // its size.
  if (screen != now) {
    writer.WriteScreen(time.frameCount, now);
    screen = now;
  }
}

void InputRecorder::Record(const InputEvent& event) {
  if (!failed) writer.WriteEvent(engine.GetTime().frameCount, event);
}

void InputRecorder::Flush() {
  if (failed) return;
  out.flush();
  if (out) return;
  failed = true;
  log::Error("The input log could not be written; recording stopped");
}

}  // namespace engine
