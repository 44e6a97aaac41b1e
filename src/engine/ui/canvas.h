#pragma once

// The root of an interface: lays out the elements below it on the screen, paints them on the
// 2-D layer and finds which one a press falls on. Designed at a reference size; the scale
// follows the screen's width and height in the measure `matchWidthOrHeight` gives (0 width, 1
// height, geometric between).

#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/render_scene.h"
#include "engine/render/screen_rect.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Object;
}  // namespace engine

namespace engine::ui {

class Canvas : public Component, public IScreenDrawable {
 public:
  void Visit(FieldVisitor& visitor) override;

  // Screen pixels per canvas unit on a screen of this size.
  [[nodiscard]] float ScaleFactor(glm::vec2 screenSize) const;

  // Pixels; none for the whole screen.
  void SetSafeArea(std::optional<ScreenRect> pixels) { safeArea = pixels; }
  [[nodiscard]] const std::optional<ScreenRect>& SafeAreaPixels() const { return safeArea; }

  // Places every element on a screen of this size; hit-testing reads the last layout.
  void Layout(glm::vec2 screenSize) const;
  [[nodiscard]] int SortingOrder() const override { return sortingOrder; }
  void Draw2D(DrawList2D& list, const Screen& screen) const override;

  // The topmost element that catches a press at this pixel, or null.
  [[nodiscard]] Object* HitTest(glm::vec2 point) const;
  // True when the interface took the press (the world should then ignore it).
  bool PointerDown(glm::vec2 point);
  void PointerUp(glm::vec2 point);
  // Whether this frame's press went to the interface, so that the world can leave it alone.
  [[nodiscard]] bool TookPressThisFrame() const { return tookPress; }

  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

 protected:
  void OnEnable() override;
  // Feeds the engine's pointer to the elements, so a press is hit-tested the same way in a
  // window and headless.
  void Update() override;
  void OnDisable() override;

 private:
  struct Node {
    Object* object;
    ScreenRect rect;
    float alpha;
    bool interactable;
    bool catchesPointer;
  };

  void LayoutChildren(const Object& parent, const ScreenRect& parentRect, glm::vec2 unitScale,
                      float alpha, bool interactable, bool passesPointer) const;
  void Paint(DrawList2D& list, const Node& node) const;

  std::optional<ScreenRect> safeArea;
  mutable std::vector<Node> nodes;
  mutable float pixelsPerUnit = 1.0f;
  Ref<Object> pressed;
  bool tookPress = false;
};

}  // namespace engine::ui
