/*
 * Keeps the drawable size at one pixel or more and stores every new value before calling the
 * listeners, so they read a consistent screen.
 */
#include "engine/screen.h"

#include <algorithm>

namespace engine {

void Screen::Resize(int newWidth, int newHeight, float newPixelScale) {
  newWidth = std::max(newWidth, 1);
  newHeight = std::max(newHeight, 1);
  if (newWidth == width && newHeight == height && newPixelScale == pixelScale) return;
  width = newWidth;
  height = newHeight;
  pixelScale = newPixelScale > 0.0f ? newPixelScale : 1.0f;
  for (const auto& listener : resizedListeners)
    listener(*this);
}

}  // namespace engine
