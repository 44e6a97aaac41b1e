/*
 * Stores a new surface size, raising each side to at least one pixel.
 */
#include "engine/loop/screen.h"

#include <algorithm>

namespace engine {

void Screen::Resize(int newWidth, int newHeight, float newPixelScale) {
  newWidth = std::max(newWidth, 1);
  newHeight = std::max(newHeight, 1);
  width = newWidth;
  height = newHeight;
  // NaN fails the comparison too and becomes 1.
  pixelScale = newPixelScale > 0.0f ? newPixelScale : 1.0f;
}

}  // namespace engine
