/*
 * A window that reports the wish to retry by dispatching LevelFailed; the sequence bound to that
 * signal starts the level.
 */
#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/ref.h"
#include "ui/window.h"

namespace engine::ui {
class Button;
}

namespace twindle {

class LevelFailed;

// Its button plays the same level again, once.
class LevelFailedWindow final : public corvane::Window {
 public:
  static constexpr std::string_view kName = "LevelFailedWindow";

  void Inject(corvane::Injector& injector) override;
  void Visit(engine::FieldVisitor& visitor) override;

  void Restart();

  engine::Ref<engine::ui::Button> retryButton;

 protected:
  void Start() override;

 private:
  std::shared_ptr<LevelFailed> levelFailed;
  // Goes true at the first Restart and is not reset, so one window object dispatches once at most.
  bool isClosing = false;
};

}  // namespace twindle
