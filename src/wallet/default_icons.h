#pragma once

// The pictures views fall back on, "Ui/Icons/DefaultIcons" when the game has one.

#include <string>

#include "engine/scene/field_visitor.h"

namespace corvane {

struct DefaultIcons {
  // Resource paths of the pictures.
  std::string nullIcon;
  std::string starIcon;

  void Visit(engine::FieldVisitor& visitor) {
    visitor.Field("nullIcon", nullIcon);
    visitor.Field("starIcon", starIcon);
  }
};

}  // namespace corvane
