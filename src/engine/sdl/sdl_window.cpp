/*
 * Opens a window with its OpenGL context, retrying without multisampling if the first attempt
 * fails, and wraps the SDL calls that work on the pair. SDL reads the GL attributes while it
 * creates the window and context, so they are set before each attempt, and the swap interval is
 * set only once a context is current. The video subsystem is the first member, so it starts before
 * the window is made and stops after the destructor has destroyed it.
 */
#include "engine/sdl/sdl_window.h"

#include <epoxy/gl.h>

#include <SDL2/SDL.h>

#include "engine/log/log.h"
#include "engine/sdl/sdl_error.h"

namespace engine {

namespace {

// 4x multisampling smooths the cubes' silhouettes; where the driver has none, a window without.
constexpr int kSamples = 4;

void RequestMultisampling(int samples) {
  // Attributes keep their values between calls, so the retry with 0 samples has to reset both.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

// The colour and depth sizes are minimums; a driver may give more. The settings persist, so one
// call serves both attempts at Open.
void RequestCoreContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

// Adaptive vsync first (a late frame tears instead of waiting a whole refresh), then plain.
bool EnableVsync() {
  if (SDL_GL_SetSwapInterval(-1) == 0) return true;
  return SDL_GL_SetSwapInterval(1) == 0;
}

}  // namespace

void SdlWindow::UseOffscreenDriver() {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}

void SdlWindow::UseDisplayDrivers() {
  // SDL tries the listed drivers in order, so X11 comes before Wayland where both work.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
}

SdlWindow::SdlWindow(const SdlWindowDef& def) : video(SDL_INIT_VIDEO) {
  RequestCoreContext();
  try {
    Open(def, kSamples);
  } catch (const SdlError& error) {
    // Any SdlError from the first attempt lands here, so a failure with another cause happens
    // again below and then reaches the caller.
    log::Info("No multisampling ({}): cube edges are not smoothed", error.what());
    Open(def, 0);
  }
  const bool vsync = def.vsync && EnableVsync();
  if (!def.vsync) SDL_GL_SetSwapInterval(0);
  log::Info("Window {}x{} on {}, OpenGL {} ({}), vsync {}", def.width, def.height, VideoDriver(),
            reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)), vsync ? "on" : "off");
}

void SdlWindow::Open(const SdlWindowDef& def, int samples) {
  RequestMultisampling(samples);
  std::uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= def.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
  window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            def.width, def.height, flags);
  if (window == nullptr) ThrowSdlError("Cannot open the window");
  context = SDL_GL_CreateContext(window);
  if (context != nullptr) return;
  // The window must go before the throw: a retry would overwrite the pointer, and a constructor
  // that throws never runs the destructor.
  SDL_DestroyWindow(window);
  window = nullptr;
  ThrowSdlError("Cannot create an OpenGL 3.3 core context");
}

SdlWindow::~SdlWindow() {
  // The context goes first, while the window it was made for still exists.
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
}

std::uint32_t SdlWindow::Id() const {
  return SDL_GetWindowID(window);
}

glm::ivec2 SdlWindow::WindowSize() const {
  glm::ivec2 size{0};
  SDL_GetWindowSize(window, &size.x, &size.y);
  return size;
}

glm::ivec2 SdlWindow::DrawableSize() const {
  glm::ivec2 size{0};
  SDL_GL_GetDrawableSize(window, &size.x, &size.y);
  return size;
}

std::string SdlWindow::VideoDriver() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr ? driver : "unknown";
}

void SdlWindow::SetIcon(const Image& icon) {
  // An empty image leaves the icon as it is. Otherwise the rows must be RGBA without padding: a
  // 64-pixel-wide icon has 256 bytes per row.
  if (icon.Empty()) return;
  // SDL copies the pixels; the surface only borrows them for the call.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.pixels.data()), icon.width,
                                         icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  // A missing icon is no reason to fail, so this only logs.
  if (surface == nullptr) {
    log::Warning("Cannot set the window icon: {}", SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

void SdlWindow::MakeCurrent() {
  SDL_GL_MakeCurrent(window, context);
}

void SdlWindow::Present() {
  SDL_GL_SwapWindow(window);
}

}  // namespace engine
