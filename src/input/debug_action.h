#pragma once

// Debug hot keys: an action says when it is triggered, from the input state of this frame, and
// what it does then.

#include <vector>

#include "di/injectable.h"
#include "engine/input/input.h"
#include "engine/input/key.h"

namespace twindle {

class DebugAction : public corvane::IInjectable {
 public:
  [[nodiscard]] virtual bool IsTriggered(const engine::Input& input) const = 0;
  virtual void Action() = 0;
};

// Ctrl+Alt+Key: both modifiers held (either side) and Key went down this frame.
class KeyboardAction : public DebugAction {
 public:
  [[nodiscard]] bool IsTriggered(const engine::Input& input) const override;

 protected:
  [[nodiscard]] virtual engine::Key Key() const = 0;
};

// A mouse button went down this frame while every key of Keys is held.
class MouseClickAction : public DebugAction {
 public:
  [[nodiscard]] bool IsTriggered(const engine::Input& input) const override;

 protected:
  [[nodiscard]] virtual std::vector<engine::Key> Keys() const { return {}; }
};

// As MouseClickAction, and the button is the left one.
class LeftMouseClickAction : public MouseClickAction {
 public:
  [[nodiscard]] bool IsTriggered(const engine::Input& input) const override;
};

}  // namespace twindle
