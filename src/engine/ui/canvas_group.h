#pragma once

// Fades a subtree and decides whether it takes presses.

#include "engine/scene/component.h"

namespace engine::ui {

class CanvasGroup : public Component {
 public:
  void Visit(FieldVisitor& visitor) override;

  float alpha = 1.0f;
  // False: buttons and toggles inside still catch presses but do not act on them.
  bool interactable = true;
  // True: the group's own rectangle catches presses that nothing above it takes (a modal shade).
  // False: the group and everything inside let presses through.
  bool blocksPointer = true;
};

}  // namespace engine::ui
