#pragma once

// The surface the game draws on, in drawable pixels (a high-DPI window has more pixels than
// window units). Screen coordinates everywhere have their origin at the bottom left, y up.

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
  // Sizes below one pixel (a minimised window) are kept at one so nothing divides by zero.
  void Resize(int newWidth, int newHeight, float newPixelScale = 1.0f);

 private:
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  float pixelScale = 1.0f;
};

}  // namespace engine
