#pragma once

#include <glm/vec2.hpp>

namespace engine {

// An axis-aligned rectangle in screen pixels: origin at the bottom left, y up.
struct ScreenRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  [[nodiscard]] glm::vec2 Min() const { return {x, y}; }
  [[nodiscard]] glm::vec2 Max() const { return {x + width, y + height}; }
  [[nodiscard]] glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  [[nodiscard]] bool Contains(glm::vec2 point) const {
    return point.x >= x && point.y >= y && point.x < x + width && point.y < y + height;
  }
  bool operator==(const ScreenRect&) const = default;
};

}  // namespace engine
