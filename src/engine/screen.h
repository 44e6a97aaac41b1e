#pragma once

// The surface the game draws on, in drawable pixels (a high-DPI window has more pixels than
// window units). Screen coordinates everywhere have their origin at the bottom left, y up.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/screen_rect.h"

namespace engine {

class Screen {
 public:
  // Portrait, as on the phone the game was designed for.
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

  [[nodiscard]] int Width() const { return width; }
  [[nodiscard]] int Height() const { return height; }
  [[nodiscard]] float Aspect() const {
    return static_cast<float>(width) / static_cast<float>(height);
  }
  // Drawable pixels per window unit (2 on a typical high-DPI display).
  [[nodiscard]] float PixelScale() const { return pixelScale; }
  // The part of the screen not covered by notches or rounded corners; all of it on a desktop.
  [[nodiscard]] ScreenRect SafeArea() const {
    return {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
  }

  // Sizes below one pixel (a minimised window) are kept at one so nothing divides by zero.
  void Resize(int newWidth, int newHeight, float newPixelScale = 1.0f);

  // Called after every change of size, in the order added.
  void OnResized(std::function<void(const Screen&)> listener) {
    resizedListeners.push_back(std::move(listener));
  }

 private:
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  float pixelScale = 1.0f;
  std::vector<std::function<void(const Screen&)>> resizedListeners;
};

}  // namespace engine
