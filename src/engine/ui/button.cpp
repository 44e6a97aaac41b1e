/*
 * Passes three button fields to a field visitor; the click event, texture and held state stay out.
 */
#include "engine/ui/button.h"

#include "engine/scene/field_visitor.h"

namespace engine::ui {

void Button::Visit(FieldVisitor& visitor) {
  VisitField(visitor, "interactable", interactable);
  VisitField(visitor, "pressedTint", pressedTint);
  VisitField(visitor, "pressedSprite", pressedSpritePath);
}

}  // namespace engine::ui
