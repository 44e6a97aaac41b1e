#pragma once

#include "engine/assets/image.h"
#include "engine/render/render_frame.h"

namespace engine {

// Draws gathered frames: OpenGL in a window or an offscreen buffer, or nothing.
class IRenderDevice {
 public:
  virtual ~IRenderDevice() = default;

  virtual void Draw(const RenderFrame& frame) = 0;
  [[nodiscard]] virtual const RenderStats& Stats() const = 0;
  // The last frame drawn, top row first; throws std::logic_error where nothing is drawn.
  [[nodiscard]] virtual Image ReadPixels() const = 0;
};

// Headless without screenshots: counts what it is given and draws nothing.
class NullRenderDevice final : public IRenderDevice {
 public:
  void Draw(const RenderFrame& frame) override;
  [[nodiscard]] const RenderStats& Stats() const override { return stats; }
  [[nodiscard]] Image ReadPixels() const override;

 private:
  RenderStats stats;
};

}  // namespace engine
