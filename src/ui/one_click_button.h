#pragma once

#include <cstdint>

#include "engine/scene/component.h"
#include "engine/ui/ui_event.h"

namespace corvane {

// Beside a button: passes on the button's first click and ignores the later ones until
// ResetButton, so that a double tap acts once.
class OneClickButton : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& visitor) override;

  void ResetButton() { pressed = false; }
  [[nodiscard]] bool IsPressed() const { return pressed; }

  engine::ui::UiEvent<> onClick;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Click();

  bool pressed = false;
  std::uint64_t listener = 0;
};

}  // namespace corvane
