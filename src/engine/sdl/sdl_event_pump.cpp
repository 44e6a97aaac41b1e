/*
 * Empties SDL's event queue from a hook on the engine's Input phase and sends each event by type
 * to a handler, which filters it and then pushes engine input, resizes the screen or asks the
 * engine to quit. Mouse and touch positions both end up in drawable pixels with the origin at the
 * bottom left, scaled by the sizes that UpdateScreenSize caches. The constructor therefore fills
 * those sizes before it adds the hook, and size or display changes refresh them.
 */
#include "engine/sdl/sdl_event_pump.h"

#include <optional>

#include <SDL2/SDL.h>
#include <glm/common.hpp>

#include "engine/log/log.h"
#include "engine/sdl/sdl_keymap.h"

namespace engine {

namespace {

std::optional<MouseButton> ButtonFromSdl(std::uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return std::nullopt;
  }
}

std::optional<PointerPhase> FingerPhase(std::uint32_t type) {
  switch (type) {
    case SDL_FINGERDOWN: return PointerPhase::Down;
    case SDL_FINGERMOTION: return PointerPhase::Move;
    case SDL_FINGERUP: return PointerPhase::Up;
    default: return std::nullopt;
  }
}

}  // namespace

SdlEventPump::SdlEventPump(Engine& engine, SdlWindow& window)
    : engine(engine), window(window), ourWindowId(window.Id()) {
  UpdateScreenSize();
  hook = engine.AddPhaseHook(FramePhase::Input, [this] { Drain(); });
}

SdlEventPump::~SdlEventPump() {
  // The hook's lambda holds `this`, so if it stayed registered, the next Input phase would call
  // into a destroyed pump.
  engine.RemovePhaseHook(hook);
}

void SdlEventPump::Drain() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0)
    Handle(event);
}

void SdlEventPump::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: engine.RequestQuit(); return;
    case SDL_WINDOWEVENT: HandleWindowEvent(event); return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: HandleMouseButton(event); return;
    case SDL_MOUSEMOTION: HandleMouseMotion(event); return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: HandleFinger(event); return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(event); return;
    default: return;
  }
}

void SdlEventPump::HandleWindowEvent(const SDL_Event& event) {
  if (!IsOurs(event.window.windowID)) return;
  switch (event.window.event) {
    // Moving to a display of another density changes the pixels, not the size.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: UpdateScreenSize(); return;
    // A key or button released while another window has the focus may never be reported here, so
    // input is told of the loss itself.
    case SDL_WINDOWEVENT_FOCUS_LOST: engine.GetInput().Push(FocusLostEvent{}); return;
    // SDL adds SDL_QUIT only when the last window closes, so closing ours asks to quit without
    // relying on it; one click may thus request it twice.
    case SDL_WINDOWEVENT_CLOSE:
      log::Info("Window closed");
      engine.RequestQuit();
      return;
    default: return;
  }
}

void SdlEventPump::HandleMouseButton(const SDL_Event& event) {
  const SDL_MouseButtonEvent& mouse = event.button;
  // Touches arrive as finger events of their own; SDL's mouse copies of them would count twice.
  if (!IsOurs(mouse.windowID) || mouse.which == SDL_TOUCH_MOUSEID) return;
  const std::optional<MouseButton> button = ButtonFromSdl(mouse.button);
  // Side buttons stop here, press and release alike.
  if (!button) return;
  engine.GetInput().Push(PointerEvent{
      .kind = PointerKind::Mouse,
      .phase = mouse.state == SDL_PRESSED ? PointerPhase::Down : PointerPhase::Up,
      .position = ToScreen(static_cast<float>(mouse.x), static_cast<float>(mouse.y)),
      .button = *button,
  });
}

void SdlEventPump::HandleMouseMotion(const SDL_Event& event) {
  const SDL_MouseMotionEvent& motion = event.motion;
  if (!IsOurs(motion.windowID) || motion.which == SDL_TOUCH_MOUSEID) return;
  engine.GetInput().Push(PointerEvent{
      .kind = PointerKind::Mouse,
      .phase = PointerPhase::Move,
      .position = ToScreen(static_cast<float>(motion.x), static_cast<float>(motion.y)),
  });
}

void SdlEventPump::HandleFinger(const SDL_Event& event) {
  const SDL_TouchFingerEvent& finger = event.tfinger;
  // A touch screen not tied to a window reports none; the mouse's touch copies are skipped
  // like the touches' mouse copies.
  if (finger.windowID != 0 && !IsOurs(finger.windowID)) return;
  if (finger.touchId == SDL_MOUSE_TOUCHID) return;
  const std::optional<PointerPhase> phase = FingerPhase(finger.type);
  if (!phase) return;
  // SDL gives finger positions as fractions of the window from its top left, so no window units
  // are involved: on a 1080x1920 drawable, (0.5, 0.25) becomes (540, 1440).
  engine.GetInput().Push(PointerEvent{
      .kind = PointerKind::Touch,
      .phase = *phase,
      .position = {finger.x * drawableSize.x, (1.0f - finger.y) * drawableSize.y},
      .pointerId = finger.fingerId,
  });
}

void SdlEventPump::HandleKey(const SDL_Event& event) {
  const SDL_KeyboardEvent& key = event.key;
  if (!IsOurs(key.windowID) || key.repeat != 0) return;
  // The desktop's way to leave, by the letter the layout puts on the key.
  if (key.state == SDL_PRESSED && key.keysym.sym == SDLK_q && (key.keysym.mod & KMOD_CTRL) != 0) {
    log::Info("Ctrl+Q pressed: quitting");
    engine.RequestQuit();
    // Returning here keeps this Q press out of the engine's input.
    return;
  }
  // Keys the engine has no name for could never be asked about.
  const Key engineKey = KeyFromScancode(key.keysym.scancode);
  if (engineKey == Key::Unknown) return;
  engine.GetInput().Push(KeyEvent{.key = engineKey, .pressed = key.state == SDL_PRESSED});
}

void SdlEventPump::UpdateScreenSize() {
  const glm::ivec2 units = window.WindowSize();
  const glm::ivec2 pixels = window.DrawableSize();
  // A minimised window may report nothing; keep the mapping finite.
  windowSize = glm::max(glm::vec2(units), glm::vec2(1.0f));
  drawableSize = glm::max(glm::vec2(pixels), glm::vec2(1.0f));
  // The screen gets the raw pixel counts, which may be zero, while the scale comes from the
  // clamped sizes: 540 units across 1080 pixels give 2.
  engine.GetScreen().Resize(pixels.x, pixels.y, drawableSize.x / windowSize.x);
}

glm::vec2 SdlEventPump::ToScreen(float x, float y) const {
  // The flip is done in window units, before scaling. With a 540x960 window on 1080x1920 pixels,
  // (100, 200) becomes (200, 1520).
  return {x * drawableSize.x / windowSize.x, (windowSize.y - y) * drawableSize.y / windowSize.y};
}

}  // namespace engine
