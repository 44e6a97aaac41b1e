/*
 * Turns clicks on a window's shade into a single run of `ClickAction`. Awake connects the button
 * on the same object to Click, which drops every click after the first.
 */
#include "ui/ui_background.h"

#include <glm/vec4.hpp>

#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace corvane {

void UiBackground::Awake() {
  auto* button = GetComponent<engine::ui::Button>();
  if (button == nullptr) return;
  // This listener is not removed on destruction, so it holds a checked reference instead of a bare
  // `this`.
  button->onClick.AddListener([self = engine::Ref<UiBackground>(this)] {
    if (UiBackground* background = self.Get()) background->Click();
  });
}

void UiBackground::Click() {
  if (clicked) return;
  clicked = true;
  if (ClickAction) ClickAction();
}

void UiBackground::MakeTransparent() {
  if (auto* image = GetComponent<engine::ui::Image>()) image->color = glm::vec4(0.0f);
}

}  // namespace corvane
