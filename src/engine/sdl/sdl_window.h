#pragma once

// The game's window with its OpenGL 3.3 core context. On SDL's offscreen video driver the same
// code gives a real context with no display, which headless screenshots and pixel tests use.

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/assets/image.h"
#include "engine/sdl/sdl_subsystem.h"

struct SDL_Window;

namespace engine {

struct SdlWindowDef {
  std::string title = "Twindle";
  // Window units; a high-DPI display gives more drawable pixels.
  int width = 540;
  int height = 960;
  bool visible = true;
  bool resizable = true;
  bool vsync = true;
};

class SdlWindow {
 public:
  // Selects SDL's offscreen video driver for windows made afterwards in this process; call it
  // before the first SdlWindow when there is no display to use.
  static void UseOffscreenDriver();
  // Only drivers that show a window on a display: SDL would otherwise fall back to the offscreen
  // driver when the display cannot be reached, and the game would run unseen. SDL_VIDEODRIVER,
  // when set, still chooses.
  static void UseDisplayDrivers();

  // Throws SdlError naming what failed: no video driver, no window, no OpenGL 3.3 context.
  explicit SdlWindow(const SdlWindowDef& def);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  [[nodiscard]] SDL_Window* Native() const { return window; }
  [[nodiscard]] std::uint32_t Id() const;
  // Size in window units (what mouse events are in) and in drawable pixels.
  [[nodiscard]] glm::ivec2 WindowSize() const;
  [[nodiscard]] glm::ivec2 DrawableSize() const;
  // "x11", "wayland", "offscreen".
  [[nodiscard]] std::string VideoDriver() const;

  void SetIcon(const Image& icon);
  void MakeCurrent();
  void Present();

 private:
  // Makes the window and its context with `samples` per pixel; throws SdlError.
  void Open(const SdlWindowDef& def, int samples);

  SdlSubsystem video;
  SDL_Window* window = nullptr;
  void* context = nullptr;
};

}  // namespace engine
