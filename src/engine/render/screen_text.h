#pragma once

// A line or a few lines of text on the 2-D layer, placed at a viewport point so it keeps its
// place when the window changes shape. Sizes are in pixels of a 960-pixel-high screen and scale
// with the screen's height.

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/render_scene.h"
#include "engine/scene/component.h"

namespace engine {

class ScreenText : public Component, public IScreenDrawable {
 public:
  static constexpr float kReferenceHeight = 960.0f;

  void Visit(FieldVisitor& visitor) override;

  [[nodiscard]] int SortingOrder() const override { return sortingOrder; }
  void Draw2D(DrawList2D& list, const Screen& screen) const override;

  std::string text;
  float fontSize = 32.0f;
  glm::vec4 color{1.0f};
  // Viewport point the text's pivot sits on.
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  // A drop shadow, this many reference pixels down and right; 0 for none.
  float shadowOffset = 0.0f;
  glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
  int sortingOrder = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
