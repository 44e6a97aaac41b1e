#pragma once

// Input made by code (tests, the bot) that enters where the window's events enter: the engine's
// input queue, in the Input phase of the first frame whose engine clock has reached the event's
// time. It sits in loop, not input, because it reads the engine clock and hooks a frame phase.

#include <cstdint>
#include <deque>

#include <glm/vec2.hpp>

#include "engine/input/input_event.h"
#include "engine/loop/engine.h"

namespace engine {

struct SyntheticInputDef {
  // The mouse's left button, or a finger of a touch screen.
  PointerKind pointer = PointerKind::Mouse;
  // The finger's id when the pointer is a touch.
  std::int64_t finger = 1;
};

class SyntheticInput {
 public:
  // The engine must outlive it.
  explicit SyntheticInput(Engine& engine, SyntheticInputDef def = {});
  ~SyntheticInput();
  SyntheticInput(const SyntheticInput&) = delete;
  SyntheticInput& operator=(const SyntheticInput&) = delete;

  // `at` is engine-clock time (realtimeSinceStartup) in seconds; a time already passed means
  // the next frame. Events of one time arrive in the order given. Screen pixels, origin bottom
  // left.
  void PointerDown(double at, glm::vec2 position);
  void PointerMove(double at, glm::vec2 position);
  void PointerUp(double at, glm::vec2 position);
  // Down and up in the same frame.
  void Tap(double at, glm::vec2 position);
  void KeyDown(double at, Key key);
  void KeyUp(double at, Key key);
  // Down at `at`, up `holdSeconds` later (0: in the same frame).
  void KeyPress(double at, Key key, double holdSeconds = 0.0);
  void Push(double at, InputEvent event);

  // Engine-clock time of the frame that ran last.
  [[nodiscard]] double Now() const { return engine.GetTime().realtimeSinceStartup; }
  // Events not yet handed to the engine.
  [[nodiscard]] std::size_t Pending() const { return scheduled.size(); }

 private:
  struct Scheduled {
    double at;
    InputEvent event;
  };

  void Pointer(double at, PointerPhase phase, glm::vec2 position);
  void PushDue();

  Engine& engine;
  SyntheticInputDef def;
  // Ordered by time, then by the order given.
  std::deque<Scheduled> scheduled;
  PhaseHookId hook;
};

}  // namespace engine
