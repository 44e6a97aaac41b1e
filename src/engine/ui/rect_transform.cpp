/*
 * Turns anchors, pivot, offset and size into a rectangle in the parent's units, and exposes those
 * settings to field visitors.
 */
#include "engine/ui/rect_transform.h"

#include "engine/scene/field_visitor.h"

namespace engine::ui {

ScreenRect RectLayout::Place(const ScreenRect& parent) const {
  const glm::vec2 parentMin = parent.Min();
  const glm::vec2 parentSize{parent.width, parent.height};
  const glm::vec2 anchorLow = parentMin + parentSize * anchorMin;
  const glm::vec2 anchorSpan = parentSize * (anchorMax - anchorMin);
  // Stretched anchors make this an inset: in a parent 200 wide at x 0, anchors 0 and 1 with
  // sizeDelta -20 give width 180, and a centred pivot puts the left edge at 10.
  const glm::vec2 size = anchorSpan + sizeDelta;
  const glm::vec2 pivotPoint = anchorLow + anchorSpan * pivot + anchoredPosition;
  const glm::vec2 low = pivotPoint - size * pivot;
  return {low.x, low.y, size.x, size.y};
}

void RectTransform::Visit(FieldVisitor& visitor) {
  VisitField(visitor, "anchorMin", layout.anchorMin);
  VisitField(visitor, "anchorMax", layout.anchorMax);
  VisitField(visitor, "pivot", layout.pivot);
  VisitField(visitor, "anchoredPosition", layout.anchoredPosition);
  VisitField(visitor, "sizeDelta", layout.sizeDelta);
  VisitField(visitor, "scale", scale);
}

}  // namespace engine::ui
