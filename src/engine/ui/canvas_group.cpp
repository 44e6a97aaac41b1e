/*
 * Passes the group's three fields to a field visitor by name; Canvas applies them during layout.
 */
#include "engine/ui/canvas_group.h"

#include "engine/scene/field_visitor.h"

namespace engine::ui {

void CanvasGroup::Visit(FieldVisitor& visitor) {
  VisitField(visitor, "alpha", alpha);
  VisitField(visitor, "interactable", interactable);
  VisitField(visitor, "blocksPointer", blocksPointer);
}

}  // namespace engine::ui
