#pragma once

#include <memory>

#include "di/command.h"
#include "levels/level.h"
#include "levels/level_based_configs.h"
#include "levels/level_flow_signals.h"
#include "levels/template_level_parent.h"

namespace engine {
class Engine;
}

namespace twindle {

// Places the prepared level's area, lets its sequence go on, and after the loading delay (real
// time; zero or less is the next frame) announces the level as ready on the main thread.
class LoadLevelCommand final : public corvane::Command {
 public:
  void Inject(corvane::Injector& injector) override;
  void Execute() override;

 private:
  std::shared_ptr<Level> level;
  std::shared_ptr<LevelReadyToStart> levelReadyToStart;
  std::shared_ptr<TemplateLevelParent> levelParent;
  std::shared_ptr<LevelBasedConfigs> config;
  std::shared_ptr<engine::Engine> engine;
};

}  // namespace twindle
