#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/ref.h"
#include "ui/window.h"

namespace corvane {
class GameSounds;
}

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace twindle {

class ICoinsInLevelCounter;
class LevelCompleted;

// Shows the coins of the level just completed; its button moves on to the next level, once.
class LevelCompletedWindow final : public corvane::Window {
 public:
  static constexpr std::string_view kName = "LevelCompletedWindow";

  void Inject(corvane::Injector& injector) override;
  void Visit(engine::FieldVisitor& visitor) override;

  void Next();

  engine::Ref<engine::ui::Text> rewardText;
  engine::Ref<engine::ui::Button> nextButton;

 protected:
  void Start() override;

 private:
  std::shared_ptr<ICoinsInLevelCounter> coinsInLevelCounter;
  std::shared_ptr<corvane::GameSounds> gameSounds;
  std::shared_ptr<LevelCompleted> levelCompleted;
  bool isClosing = false;
};

}  // namespace twindle
