#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "di/injectable.h"
#include "engine/scene/component.h"

namespace corvane {

// Base of interface views: the container fills its injection points when its object is made.
class UiElement : public engine::Component, public IInjectable {
 public:
  [[nodiscard]] bool IsHidden() const { return isHidden; }
  [[nodiscard]] virtual bool IsBlockingDrag() const { return true; }

  // The player clicked the element at this screen pixel; a click that falls on none of its
  // graphics is logged.
  void OnClicked(glm::vec2 point) const;

  // How log lines name it: its object's name.
  [[nodiscard]] std::string Describe() const;

 protected:
  bool isHidden = false;
};

}  // namespace corvane
