#pragma once

// Where an interface element sits inside its parent's rectangle, in canvas units: anchors are
// fractions of the parent, the pivot a fraction of the element itself.

#include <glm/vec2.hpp>

#include "engine/render/screen_rect.h"
#include "engine/scene/component.h"

namespace engine::ui {

struct RectLayout {
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  // From the anchors' reference point (placed by the pivot) to the pivot.
  glm::vec2 anchoredPosition{0.0f};
  // Added to the span between the anchors: with the anchors together it is the size.
  glm::vec2 sizeDelta{100.0f, 100.0f};

  [[nodiscard]] ScreenRect Place(const ScreenRect& parent) const;
};

class RectTransform : public Component {
 public:
  void Visit(FieldVisitor& visitor) override;

  RectLayout layout;
  // Scales the element and its children about the pivot; tweens of the look pop through it.
  glm::vec2 scale{1.0f};

  // Screen pixels as last laid out by the canvas.
  [[nodiscard]] const ScreenRect& ScreenRectPixels() const { return screenRect; }
  void SetScreenRectPixels(const ScreenRect& rect) { screenRect = rect; }

 private:
  ScreenRect screenRect;
};

}  // namespace engine::ui
