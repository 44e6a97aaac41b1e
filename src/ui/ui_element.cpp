/*
 * Tests a click point against what an element draws and logs the click when it misses. The search
 * goes depth first from the element's own object through its children and stops at the first image
 * or text whose screen rectangle holds the point.
 */
#include "ui/ui_element.h"

#include "engine/log/log.h"
#include "engine/scene/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace corvane {

namespace {

// Edges count as inside: with x 10 and width 20, both 10 and 30 are hits.
bool Contains(const engine::ScreenRect& rect, glm::vec2 point) {
  return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y &&
         point.y <= rect.y + rect.height;
}

bool IsGraphic(const engine::Object& object) {
  return object.GetComponent<engine::ui::Image>() != nullptr ||
         object.GetComponent<engine::ui::Text>() != nullptr;
}

// Inactive branches are not drawn, so they cannot be clicked on.
bool AnyGraphicContains(const engine::Object& object, glm::vec2 point) {
  if (!object.IsActiveInHierarchy()) return false;
  if (IsGraphic(object)) {
    if (const auto* rect = object.GetComponent<engine::ui::RectTransform>();
        rect != nullptr && Contains(rect->ScreenRectPixels(), point))
      return true;
  }
  // A child may reach outside its parent's rectangle, so a miss on the parent does not end the
  // search.
  for (const auto& child : object.Children()) {
    if (AnyGraphicContains(*child, point)) return true;
  }
  return false;
}

}  // namespace

void UiElement::OnClicked(glm::vec2 point) const {
  if (!AnyGraphicContains(GetObject(), point)) engine::log::Info("Click outside of {}", Describe());
}

std::string UiElement::Describe() const {
  return GetObject().Name();
}

}  // namespace corvane
