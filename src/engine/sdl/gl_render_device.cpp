/*
 * Runs a frame through the passes in painting order, over texture and glyph atlas caches that
 * outlive the frame, and copies the result back on request. Draw restarts the statistics and
 * records the frame's size, which ReadPixels later relies on.
 */
#include "engine/sdl/gl_render_device.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace engine {

GlRenderDevice::GlRenderDevice(SdlWindow& window, std::shared_ptr<const Font> defaultFont)
    : window(window), overlay(textures, atlases, std::move(defaultFont)) {}

// Members are destroyed after this body, so the switch comes in time for them.
GlRenderDevice::~GlRenderDevice() {
  // Someone else's context may be current by now; ours must be while GL objects are freed.
  window.MakeCurrent();
}

void GlRenderDevice::Draw(const RenderFrame& frame) {
  // Only this count survives the reset. It includes frames without an area, after which ReadPixels
  // returns an empty image instead of throwing.
  const std::int64_t framesDrawn = stats.framesDrawn + 1;
  stats = RenderStats{};
  stats.framesDrawn = framesDrawn;
  drawnSize = {std::max(frame.width, 0), std::max(frame.height, 0)};
  if (drawnSize.x == 0 || drawnSize.y == 0) return;

  textures.DropExpired();
  atlases.BeginFrame();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, drawnSize.x, drawnSize.y);
  glDisable(GL_SCISSOR_TEST);
  // glClear obeys the depth mask and the scissor box, so a mask left off would keep the previous
  // frame's depth.
  glDepthMask(GL_TRUE);
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);

  background.Draw(frame.backgroundTop, frame.backgroundBottom, drawnSize.y, stats);
  if (frame.hasCamera) cubes.Draw(frame, stats);
  overlay.Draw(frame.overlay, drawnSize, stats);
}

Image GlRenderDevice::ReadPixels() const {
  if (stats.framesDrawn == 0) throw std::logic_error("GlRenderDevice: no frame drawn to read back");
  Image image;
  image.width = drawnSize.x;
  image.height = drawnSize.y;
  // Widening before multiplying keeps the byte count from overflowing int.
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  if (image.pixels.empty()) return image;
  std::vector<std::uint8_t> bottomUp(image.pixels.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL counts rows from the bottom; images from the top.
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
  // With three rows, image row 0 is copied from GL row 3 - 1 - 0 = 2.
  for (int row = 0; row < image.height; ++row) {
    std::memcpy(image.pixels.data() + static_cast<std::size_t>(row) * rowBytes,
                bottomUp.data() + static_cast<std::size_t>(image.height - 1 - row) * rowBytes,
                rowBytes);
  }
  return image;
}

glm::vec2 GlRenderDevice::MeasureText(const TextCommand& text) {
  return overlay.MeasureText(text);
}

}  // namespace engine
