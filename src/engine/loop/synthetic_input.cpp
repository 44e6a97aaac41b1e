/*
 * Schedules artificial pointer and key events and feeds them to the engine's input. The helpers
 * build events that Push files in time order, and an Input-phase hook hands over those whose time
 * has come by the engine's realtimeSinceStartup.
 */
#include "engine/loop/synthetic_input.h"

#include <algorithm>
#include <utility>

namespace engine {

SyntheticInput::SyntheticInput(Engine& engine, SyntheticInputDef def) : engine(engine), def(def) {
  hook = engine.AddPhaseHook(FramePhase::Input, [this] { PushDue(); });
}

SyntheticInput::~SyntheticInput() {
  engine.RemovePhaseHook(hook);
}

void SyntheticInput::PointerDown(double at, glm::vec2 position) {
  Pointer(at, PointerPhase::Down, position);
}

void SyntheticInput::PointerMove(double at, glm::vec2 position) {
  Pointer(at, PointerPhase::Move, position);
}

void SyntheticInput::PointerUp(double at, glm::vec2 position) {
  Pointer(at, PointerPhase::Up, position);
}

void SyntheticInput::Tap(double at, glm::vec2 position) {
  PointerDown(at, position);
  // Same time as the press, so both go out in one frame, press first because Push keeps the order
  // of equal times.
  PointerUp(at, position);
}

void SyntheticInput::KeyDown(double at, Key key) {
  Push(at, KeyEvent{.key = key, .pressed = true});
}

void SyntheticInput::KeyUp(double at, Key key) {
  Push(at, KeyEvent{.key = key, .pressed = false});
}

void SyntheticInput::KeyPress(double at, Key key, double holdSeconds) {
  KeyDown(at, key);
  // A negative hold would sort the release ahead of its press, so it counts as zero.
  KeyUp(at + std::max(holdSeconds, 0.0), key);
}

void SyntheticInput::Push(double at, InputEvent event) {
  // Finds the first event that is strictly later: a new one at 1.0 among 0.5, 1.0 and 2.0 goes
  // just before 2.0. This relies on the queue being sorted already.
  const auto after =
      std::upper_bound(scheduled.begin(), scheduled.end(), at,
                       [](double time, const Scheduled& other) { return time < other.at; });
  scheduled.insert(after, Scheduled{at, std::move(event)});
}

void SyntheticInput::Pointer(double at, PointerPhase phase, glm::vec2 position) {
  // A mouse uses pointer id 0 and names the left button on down and up only; other kinds carry the
  // configured finger and no button.
  const bool mouse = def.pointer == PointerKind::Mouse;
  Push(at,
       PointerEvent{
           .kind = def.pointer,
           .phase = phase,
           .position = position,
           .pointerId = mouse ? 0 : def.finger,
           .button = mouse && phase != PointerPhase::Move ? MouseButton::Left : MouseButton::None,
       });
}

void SyntheticInput::PushDue() {
  const double now = engine.GetTime().realtimeSinceStartup;
  Input& input = engine.GetInput();
  // The queue is sorted, so the first event still ahead ends the loop; one scheduled in the past
  // goes out the next time this runs.
  while (!scheduled.empty() && scheduled.front().at <= now) {
    input.Push(std::move(scheduled.front().event));
    scheduled.pop_front();
  }
}

}  // namespace engine
