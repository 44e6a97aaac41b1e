#pragma once

// The interface demo (`--demo ui`): a sample window on a portrait canvas, built from the
// engine's interface elements: a panel with a title ribbon, a play button, a sound toggle, a
// coin counter and a small pop-up. The window is one template, so that its parts can be swapped
// for the game's own windows without touching the scene. Play adds coins and shows the pop-up;
// the pop-up's cross hides it.

#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/field_visitor.h"
#include "engine/scene/ref.h"

namespace engine {
class Object;
}  // namespace engine

namespace twindle {

class UiDemo final : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& visitor) override;

  [[nodiscard]] int Coins() const { return coins; }
  // The window made from `window`; null before Start.
  [[nodiscard]] engine::Object* Window() const { return built.Get(); }

  // Instantiated under this object, which holds the canvas.
  engine::TemplateRef window;
  int coins = 1250;
  // Coins a click on the play button adds.
  int reward = 50;

 protected:
  void Start() override;

 private:
  void ShowCoins();
  void Play();

  engine::Ref<engine::Object> built;
};

}  // namespace twindle
