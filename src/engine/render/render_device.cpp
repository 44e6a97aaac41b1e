/*
 * Stands in for a real device by filling in statistics from the frame's lists.
 */
#include "engine/render/render_device.h"

#include <stdexcept>

namespace engine {

void NullRenderDevice::Draw(const RenderFrame& frame) {
  // Runs up over the device's lifetime, while the counts below describe only the latest frame.
  ++stats.framesDrawn;
  stats.drawCalls = 0;
  stats.cubeInstances = static_cast<int>(frame.opaqueCubes.size() + frame.transparentCubes.size());
  stats.overlayCommands = static_cast<int>(frame.overlay.Commands().size());
  stats.textureUploads = 0;
}

Image NullRenderDevice::ReadPixels() const {
  throw std::logic_error("This render device draws nothing to read back");
}

}  // namespace engine
