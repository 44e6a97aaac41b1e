#pragma once

// Turns the window's SDL events into engine input, screen sizes and quit requests. It drains
// SDL's queue in the engine's Input phase, so what arrived before a frame counts in that frame.

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/loop/engine.h"
#include "engine/sdl/sdl_window.h"

union SDL_Event;

namespace engine {

class SdlEventPump {
 public:
  // Sets the screen to the window's drawable size and hooks into the Input phase; both the
  // engine and the window must outlive the pump.
  SdlEventPump(Engine& engine, SdlWindow& window);
  ~SdlEventPump();
  SdlEventPump(const SdlEventPump&) = delete;
  SdlEventPump& operator=(const SdlEventPump&) = delete;

 private:
  void Drain();
  void Handle(const SDL_Event& event);
  void HandleWindowEvent(const SDL_Event& event);
  void HandleMouseButton(const SDL_Event& event);
  void HandleMouseMotion(const SDL_Event& event);
  void HandleFinger(const SDL_Event& event);
  void HandleKey(const SDL_Event& event);
  void UpdateScreenSize();
  [[nodiscard]] bool IsOurs(std::uint32_t windowId) const { return windowId == ourWindowId; }
  // Window units, origin top left, to drawable pixels, origin bottom left.
  [[nodiscard]] glm::vec2 ToScreen(float x, float y) const;

  Engine& engine;
  SdlWindow& window;
  std::uint32_t ourWindowId;
  glm::vec2 windowSize{1.0f};
  glm::vec2 drawableSize{1.0f};
  PhaseHookId hook;
};

}  // namespace engine
