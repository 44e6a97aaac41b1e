#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/ref.h"
#include "ui/window.h"

namespace engine::ui {
class Button;
}

namespace twindle {

class LevelStarted;

// Shown once a run, over the first level: its play button closes it, and closing starts the
// level.
class HomeWindow final : public corvane::Window {
 public:
  static constexpr std::string_view kName = "HomeWindow";

  void Inject(corvane::Injector& injector) override;
  void Visit(engine::FieldVisitor& visitor) override;

  engine::Ref<engine::ui::Button> playButton;

 protected:
  void Start() override;
  void BeforeClosing() override;

 private:
  std::shared_ptr<LevelStarted> levelStarted;
};

}  // namespace twindle
