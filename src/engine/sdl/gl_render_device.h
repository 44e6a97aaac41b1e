#pragma once

// Draws frames with OpenGL 3.3 core into the window's default framebuffer: the background
// gradient, the lit cubes (opaque, then transparent), then the 2-D layer. Presenting is the
// caller's: Draw leaves the frame in the back buffer, where ReadPixels finds it until then.

#include <memory>

#include <glm/vec2.hpp>

#include "engine/assets/font.h"
#include "engine/render/render_device.h"
#include "engine/sdl/gl_background_pass.h"
#include "engine/sdl/gl_cube_pass.h"
#include "engine/sdl/gl_glyph_atlas_cache.h"
#include "engine/sdl/gl_overlay_pass.h"
#include "engine/sdl/gl_texture_cache.h"
#include "engine/sdl/gl_ttf_library.h"
#include "engine/sdl/sdl_window.h"

namespace engine {

class GlRenderDevice final : public IRenderDevice {
 public:
  // The window's context must be current; the device must go before the window does.
  // `defaultFont` draws text that names no font; without one such text is skipped.
  GlRenderDevice(SdlWindow& window, std::shared_ptr<const Font> defaultFont);
  ~GlRenderDevice() override;
  GlRenderDevice(const GlRenderDevice&) = delete;
  GlRenderDevice& operator=(const GlRenderDevice&) = delete;

  void Draw(const RenderFrame& frame) override;
  [[nodiscard]] const RenderStats& Stats() const override { return stats; }
  // The last frame drawn, read from the back buffer: call it before presenting. Throws
  // std::logic_error before the first Draw.
  [[nodiscard]] Image ReadPixels() const override;

  // The box `text` fills when drawn, pixels; zero when there is no font to draw it with.
  [[nodiscard]] glm::vec2 MeasureText(const TextCommand& text);

 private:
  SdlWindow& window;
  // Fonts close before SDL_ttf does, textures before the context goes: members are destroyed
  // in reverse order.
  TtfLibrary ttf;
  GlTextureCache textures;
  GlGlyphAtlasCache atlases{ttf};
  GlBackgroundPass background;
  GlCubePass cubes;
  GlOverlayPass overlay;
  RenderStats stats;
  glm::ivec2 drawnSize{0};
};

}  // namespace engine
