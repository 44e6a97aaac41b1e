#pragma once

// SDL events as a window system would send them, and engine input events as text, for the
// tests of the event pump on the offscreen driver and on a real X server.

#include <cstdint>
#include <string>

#include <SDL2/SDL.h>
#include <fmt/core.h>

#include "engine/input/input_event.h"

namespace support {

// "Mouse Down (100, 760) #0 Left", "Touch Move (270, 480) #3", "Key A down", "FocusLost".
inline std::string Describe(const engine::InputEvent& event) {
  if (const auto* pointer = std::get_if<engine::PointerEvent>(&event)) {
    constexpr const char* kKinds[] = {"Mouse", "Touch"};
    constexpr const char* kPhases[] = {"Down", "Move", "Up", "Cancel"};
    constexpr const char* kButtons[] = {"", " Left", " Right", " Middle"};
    return fmt::format("{} {} ({}, {}) #{}{}", kKinds[static_cast<int>(pointer->kind)],
                       kPhases[static_cast<int>(pointer->phase)], pointer->position.x,
                       pointer->position.y, pointer->pointerId,
                       kButtons[static_cast<int>(pointer->button)]);
  }
  if (const auto* key = std::get_if<engine::KeyEvent>(&event))
    return fmt::format("Key {} {}", engine::KeyName(key->key), key->pressed ? "down" : "up");
  return "FocusLost";
}

// `which` SDL_TOUCH_MOUSEID: SDL's mouse copy of a touch.
inline SDL_Event MouseButtonEvent(std::uint32_t type, std::uint8_t button, int x, int y,
                                  std::uint32_t windowId, std::uint32_t which = 0) {
  SDL_Event event{};
  const bool pressed = type == SDL_MOUSEBUTTONDOWN;
  event.button = {.type = type,
                  .windowID = windowId,
                  .which = which,
                  .button = button,
                  .state = static_cast<std::uint8_t>(pressed ? SDL_PRESSED : SDL_RELEASED),
                  .clicks = 1,
                  .x = x,
                  .y = y};
  return event;
}

inline SDL_Event MouseMotionEvent(int x, int y, std::uint32_t windowId, std::uint32_t which = 0) {
  SDL_Event event{};
  event.motion = {.type = SDL_MOUSEMOTION, .windowID = windowId, .which = which, .x = x, .y = y};
  return event;
}

// `touchId` SDL_MOUSE_TOUCHID: SDL's touch copy of the mouse.
inline SDL_Event FingerEvent(std::uint32_t type, std::int64_t finger, float x, float y,
                             std::uint32_t windowId, std::int64_t touchId = 1) {
  SDL_Event event{};
  event.tfinger = {.type = type,
                   .touchId = touchId,
                   .fingerId = finger,
                   .x = x,
                   .y = y,
                   .pressure = 1.0f,
                   .windowID = windowId};
  return event;
}

inline SDL_Event KeyboardEvent(std::uint32_t type, SDL_Scancode scancode, std::uint32_t windowId,
                               std::uint8_t repeat = 0) {
  SDL_Event event{};
  const bool pressed = type == SDL_KEYDOWN;
  event.key = {.type = type,
               .windowID = windowId,
               .state = static_cast<std::uint8_t>(pressed ? SDL_PRESSED : SDL_RELEASED),
               .repeat = repeat,
               .keysym = {.scancode = scancode}};
  return event;
}

// A key pressed with modifiers held; `keycode` is what the keyboard layout makes of the key.
inline SDL_Event ShortcutEvent(std::uint32_t type, SDL_Scancode scancode, SDL_Keycode keycode,
                               std::uint16_t modifiers, std::uint32_t windowId) {
  SDL_Event event = KeyboardEvent(type, scancode, windowId);
  event.key.keysym.sym = keycode;
  event.key.keysym.mod = modifiers;
  return event;
}

inline SDL_Event WindowEvent(SDL_WindowEventID what, std::uint32_t windowId) {
  SDL_Event event{};
  event.window = {
      .type = SDL_WINDOWEVENT, .windowID = windowId, .event = static_cast<std::uint8_t>(what)};
  return event;
}

}  // namespace support
