#pragma once

#include <functional>

#include "engine/scene/component.h"

namespace corvane {

// The shade behind a window: it catches clicks, and the first one may close the window.
class UiBackground final : public engine::Component {
 public:
  // Runs ClickAction on the first click only.
  void Click();
  // Invisible, yet it still catches clicks.
  void MakeTransparent();

  bool clicked = false;
  std::function<void()> ClickAction;

 protected:
  // Wires the background's button to Click.
  void Awake() override;
};

}  // namespace corvane
