#pragma once

// Writes an engine's frames and input to an input log while the run goes on: each frame's step
// (and the screen, when it changed) before the input that frame takes in. Lines are flushed at
// the start of the next frame and on destruction, so a run that dies leaves its log behind.

#include <cstdint>
#include <iosfwd>
#include <optional>

#include "engine/loop/engine.h"
#include "engine/loop/input_log.h"

namespace engine {

class InputRecorder {
 public:
  // Writes the header at once and records from the next frame on. Made after the window's event
  // pump, so that it sees the screen size the pump set in the same phase. The engine and the
  // stream must outlive it.
  InputRecorder(Engine& engine, std::ostream& out, std::optional<std::uint64_t> seed);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Hands what was recorded to the stream's destination.
  void Flush();
  // The stream failed (a full disk); the error was logged and nothing more is written.
  [[nodiscard]] bool Failed() const { return failed; }

 private:
  void StartFrame();
  void Record(const InputEvent& event);

  Engine& engine;
  std::ostream& out;
  InputLogWriter writer;
  std::optional<InputLogScreen> screen;
  PhaseHookId hook;
  InputListenerId listener;
  bool failed = false;
};

}  // namespace engine
