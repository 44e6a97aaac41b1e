/*
 * Keeps a switch's stored value, its check mark and its listeners in step.
 */
#include "engine/ui/toggle.h"

#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"

namespace engine::ui {

void Toggle::Visit(FieldVisitor& visitor) {
  VisitField(visitor, "isOn", isOn);
  VisitField(visitor, "interactable", interactable);
  VisitField(visitor, "checkMark", checkMark);
}

void Toggle::SetIsOn(bool value) {
  if (value == isOn) return;
  isOn = value;
  // The value and mark are updated before listeners run, so one that sets the same value again
  // returns at once.
  ShowCheckMark();
  onValueChanged.Invoke(isOn);
}

void Toggle::Start() {
  // Shows the initial state without telling the listeners.
  ShowCheckMark();
}

void Toggle::ShowCheckMark() {
  if (Object* mark = checkMark.Get()) mark->SetActive(isOn);
}

}  // namespace engine::ui
