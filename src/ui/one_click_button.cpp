/*
 * Forwards a button's first click to its own `onClick` and drops the rest while `pressed` is set.
 * Awake adds the listener and OnDestroy removes it by its id, since the lambda holds a bare
 * `this`.
 */
#include "ui/one_click_button.h"

#include "engine/scene/field_visitor.h"
#include "engine/ui/button.h"

namespace corvane {

void OneClickButton::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "pressed", pressed);
}

void OneClickButton::Awake() {
  if (auto* button = GetComponent<engine::ui::Button>()) {
    listener = button->onClick.AddListener([this] { Click(); });
  }
}

void OneClickButton::OnDestroy() {
  auto* button = GetComponent<engine::ui::Button>();
  if (button != nullptr && listener != 0) button->onClick.RemoveListener(listener);
}

void OneClickButton::Click() {
  if (pressed) return;
  // Set before the listeners run, so that a ResetButton called by one of them lasts.
  pressed = true;
  onClick.Invoke();
}

}  // namespace corvane
