#pragma once

// Device state as game code reads it during a frame, and the stream of input events. Events
// pushed between frames (or by the window's pump in the Input phase) are applied in the Input
// phase, in order; listeners see each event right after the state took it in.

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input_event.h"

namespace engine {

struct InputListenerId {
  std::uint64_t value = 0;
  bool operator==(const InputListenerId&) const = default;
};

struct Touch {
  std::int64_t pointerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 startPosition{0.0f};
  // realtimeSinceStartup when the finger went down.
  double startTime = 0.0;
};

class Input {
 public:
  // Main thread only; applied in the next Input phase.
  void Push(InputEvent event);
  // The Input phase: forgets last frame's went-down and went-up flags, then applies every queued
  // event. `now` is realtimeSinceStartup.
  void ProcessFrame(double now);

  InputListenerId AddListener(std::function<void(const InputEvent&)> listener);
  void RemoveListener(InputListenerId id);

  // [SECTION] Pointer: the mouse, or the first finger of a touch screen.
  [[nodiscard]] glm::vec2 PointerPosition() const { return pointerPosition; }
  [[nodiscard]] PointerKind CurrentPointerKind() const { return pointerKind; }
  [[nodiscard]] bool IsPointerHeld() const { return pointerHeld; }
  [[nodiscard]] bool PointerWentDown() const { return pointerWentDown; }
  [[nodiscard]] bool PointerWentUp() const { return pointerWentUp; }

  // [SECTION] Mouse and keyboard
  [[nodiscard]] bool IsMouseButtonHeld(MouseButton button) const;
  [[nodiscard]] bool MouseButtonWentDown(MouseButton button) const;
  [[nodiscard]] bool MouseButtonWentUp(MouseButton button) const;
  [[nodiscard]] bool IsKeyHeld(Key key) const { return keysHeld[Index(key)]; }
  [[nodiscard]] bool KeyWentDown(Key key) const { return keysDown[Index(key)]; }
  [[nodiscard]] bool KeyWentUp(Key key) const { return keysUp[Index(key)]; }

  // [SECTION] Touch screen
  [[nodiscard]] const std::vector<Touch>& Touches() const { return touches; }
  // The finger that drives the pointer is down.
  [[nodiscard]] bool IsPrimaryTouchHeld() const { return primaryTouch >= 0; }

  // realtimeSinceStartup of the latest Input phase: the time of the events it applies.
  [[nodiscard]] double FrameTime() const { return frameTime; }

  // Devices that have sent anything so far.
  [[nodiscard]] bool HasSeenMouse() const { return seenMouse; }
  [[nodiscard]] bool HasSeenTouch() const { return seenTouch; }
  [[nodiscard]] bool HasSeenKeyboard() const { return seenKeyboard; }

 private:
  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
  static std::size_t Index(MouseButton button) { return static_cast<std::size_t>(button); }

  void Apply(const PointerEvent& event, double now);
  void ApplyMouse(const PointerEvent& event);
  void ApplyTouch(const PointerEvent& event, double now);
  void Apply(const KeyEvent& event);
  void ReleaseEverything();
  void PointerPressed(bool pressed);
  void Notify(const InputEvent& event);

  struct Listener {
    InputListenerId id;
    std::function<void(const InputEvent&)> call;
  };

  std::vector<InputEvent> queued;
  std::vector<Listener> listeners;
  std::uint64_t nextListenerId = 1;
  double frameTime = 0.0;

  glm::vec2 pointerPosition{0.0f};
  PointerKind pointerKind = PointerKind::Mouse;
  bool pointerHeld = false;
  bool pointerWentDown = false;
  bool pointerWentUp = false;
  // The finger that drives the pointer, while one is down.
  std::int64_t primaryTouch = -1;

  static constexpr std::size_t kButtons = 4;
  std::bitset<kButtons> buttonsHeld;
  std::bitset<kButtons> buttonsDown;
  std::bitset<kButtons> buttonsUp;
  std::bitset<kKeyCount> keysHeld;
  std::bitset<kKeyCount> keysDown;
  std::bitset<kKeyCount> keysUp;
  std::vector<Touch> touches;

  bool seenMouse = false;
  bool seenTouch = false;
  bool seenKeyboard = false;
};

}  // namespace engine
