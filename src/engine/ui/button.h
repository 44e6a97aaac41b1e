#pragma once

// Acts when a press that began on it ends on it; looks pressed (tinted, or its pressed picture)
// while held.

#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/assets/texture.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Button : public Component {
 public:
  void Visit(FieldVisitor& visitor) override;

  UiEvent<> onClick;
  bool interactable = true;
  glm::vec4 pressedTint{0.82f, 0.82f, 0.82f, 1.0f};
  std::string pressedSpritePath;
  std::shared_ptr<const Texture> pressedSprite;

  [[nodiscard]] bool IsPressed() const { return pressed; }
  void SetPressed(bool value) { pressed = value; }

 private:
  bool pressed = false;
};

}  // namespace engine::ui
