#pragma once

// On or off; a click flips it. The check mark (a child object) shows while on.

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/ui_event.h"

namespace engine {
class Object;
}  // namespace engine

namespace engine::ui {

class Toggle : public Component {
 public:
  void Visit(FieldVisitor& visitor) override;

  [[nodiscard]] bool IsOn() const { return isOn; }
  // Tells the listeners only when the value changes.
  void SetIsOn(bool value);

  UiEvent<bool> onValueChanged;
  bool interactable = true;
  Ref<Object> checkMark;

 protected:
  void Start() override;

 private:
  void ShowCheckMark();

  bool isOn = false;
};

}  // namespace engine::ui
