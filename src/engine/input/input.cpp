/*
 * Turns queued input events into device state that can be read during a frame, and passes each
 * event to the listeners. Push only queues; ProcessFrame clears the one-frame flags, then applies
 * and announces the events one by one. The left mouse button and the primary finger both drive a
 * single pointer through PointerPressed. Held state carries over between frames, while went-down
 * and went-up flags last until the next ProcessFrame.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <utility>

#include "engine/log/logged_call.h"

namespace engine {

void Input::Push(InputEvent event) {
  queued.push_back(event);
}

void Input::ProcessFrame(double now) {
  frameTime = now;
  pointerWentDown = false;
  pointerWentUp = false;
  buttonsDown.reset();
  buttonsUp.reset();
  keysDown.reset();
  keysUp.reset();
  // A listener may push more input; that waits for the next frame.
  std::vector<InputEvent> events = std::exchange(queued, {});
  for (const InputEvent& event : events) {
    std::visit(
        [this, now](const auto& typed) {
          using T = std::decay_t<decltype(typed)>;
          if constexpr (std::is_same_v<T, PointerEvent>) {
            Apply(typed, now);
          } else if constexpr (std::is_same_v<T, KeyEvent>) {
            Apply(typed);
          } else {
            // Any event that is neither pointer nor key lets go of everything held.
            ReleaseEverything();
          }
        },
        event);
    Notify(event);
  }
}

InputListenerId Input::AddListener(std::function<void(const InputEvent&)> listener) {
  // Ids start at 1, so a default InputListenerId matches no listener.
  const InputListenerId id{nextListenerId++};
  listeners.push_back({id, std::move(listener)});
  return id;
}

void Input::RemoveListener(InputListenerId id) {
  std::erase_if(listeners, [id](const Listener& listener) { return listener.id == id; });
}

bool Input::IsMouseButtonHeld(MouseButton button) const {
  return buttonsHeld[Index(button)];
}
bool Input::MouseButtonWentDown(MouseButton button) const {
  return buttonsDown[Index(button)];
}
bool Input::MouseButtonWentUp(MouseButton button) const {
  return buttonsUp[Index(button)];
}

void Input::Apply(const PointerEvent& event, double now) {
  if (event.kind == PointerKind::Mouse) {
    ApplyMouse(event);
  } else {
    ApplyTouch(event, now);
  }
}

void Input::ApplyMouse(const PointerEvent& event) {
  seenMouse = true;
  pointerKind = PointerKind::Mouse;
  pointerPosition = event.position;
  const std::size_t button = Index(event.button);
  // Only a change of state counts: a second Down while held, or an Up without a Down, moves the
  // pointer but sets no flag.
  if (event.phase == PointerPhase::Down && !buttonsHeld[button]) {
    buttonsHeld.set(button);
    buttonsDown.set(button);
    if (event.button == MouseButton::Left) PointerPressed(true);
  } else if ((event.phase == PointerPhase::Up || event.phase == PointerPhase::Cancel) &&
             buttonsHeld[button]) {
    buttonsHeld.reset(button);
    buttonsUp.set(button);
    if (event.button == MouseButton::Left) PointerPressed(false);
  }
}

void Input::ApplyTouch(const PointerEvent& event, double now) {
  seenTouch = true;
  auto touch = std::find_if(touches.begin(), touches.end(), [&event](const Touch& known) {
    return known.pointerId == event.pointerId;
  });
  switch (event.phase) {
    case PointerPhase::Down:
      if (touch != touches.end()) return;
      touches.push_back({event.pointerId, event.position, event.position, now});
      // A further finger is tracked in `touches` but leaves the pointer with the first.
      if (primaryTouch >= 0) return;
      primaryTouch = event.pointerId;
      pointerKind = PointerKind::Touch;
      pointerPosition = event.position;
      PointerPressed(true);
      return;
    case PointerPhase::Move:
      if (touch == touches.end()) return;
      touch->position = event.position;
      break;
    case PointerPhase::Up:
    case PointerPhase::Cancel:
      if (touch == touches.end()) return;
      touches.erase(touch);
      break;
  }
  // Other fingers have updated their own entry by now and must not move the pointer.
  if (event.pointerId != primaryTouch) return;
  pointerPosition = event.position;
  if (event.phase == PointerPhase::Up || event.phase == PointerPhase::Cancel) {
    // A finger still down does not take over; the next one to go down becomes primary.
    primaryTouch = -1;
    PointerPressed(false);
  }
}

void Input::Apply(const KeyEvent& event) {
  seenKeyboard = true;
  const std::size_t key = Index(event.key);
  if (event.pressed == keysHeld[key]) return;  // key repeat, or a release we never saw pressed
  keysHeld[key] = event.pressed;
  (event.pressed ? keysDown : keysUp).set(key);
}

void Input::ReleaseEverything() {
  // Merged rather than assigned, so keys released earlier in this frame keep their went-up flag.
  keysUp |= keysHeld;
  keysHeld.reset();
  buttonsUp |= buttonsHeld;
  buttonsHeld.reset();
  touches.clear();
  primaryTouch = -1;
  // Without the check, a pointer that was not held would report a release.
  if (pointerHeld) PointerPressed(false);
}

void Input::PointerPressed(bool pressed) {
  // The opposite flag stays as it is, so a press and release within one frame report both.
  pointerHeld = pressed;
  (pressed ? pointerWentDown : pointerWentUp) = true;
}

void Input::Notify(const InputEvent& event) {
  // Listeners may remove themselves (or others) while being called.
  const std::vector<Listener> current = listeners;
  // Walks the copy but checks the live list before each call, so a listener removed by an earlier
  // one is skipped. One added meanwhile first hears the next event.
  for (const Listener& listener : current) {
    const bool stillListening =
        std::any_of(listeners.begin(), listeners.end(),
                    [&listener](const Listener& l) { return l.id == listener.id; });
    if (!stillListening) continue;
    CallLogged("Input listener", [&] { listener.call(event); });
  }
}

}  // namespace engine
