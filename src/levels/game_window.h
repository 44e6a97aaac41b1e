#pragma once

#include <memory>
#include <string_view>

#include "di/signal_connection.h"
#include "engine/scene/ref.h"
#include "ui/window.h"

namespace engine::ui {
class Text;
}

namespace twindle {

class ILevelProvider;
class LevelEnded;

// The in-level window: the number of the level being played, until the level ends.
class GameWindow final : public corvane::Window {
 public:
  static constexpr std::string_view kName = "GameWindow";

  void Inject(corvane::Injector& injector) override;
  void Visit(engine::FieldVisitor& visitor) override;

  engine::Ref<engine::ui::Text> levelLabel;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnLevelEnded();

  std::shared_ptr<ILevelProvider> levelProvider;
  std::shared_ptr<LevelEnded> levelEnded;
  corvane::SignalConnection levelEndedConnection;
};

}  // namespace twindle
