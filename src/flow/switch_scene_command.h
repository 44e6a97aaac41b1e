#pragma once

#include <memory>
#include <string_view>

#include "core/routine_provider.h"
#include "di/command.h"
#include "flow/scenes.h"

namespace engine {
class SceneManager;
class World;
}  // namespace engine

namespace twindle {

// Unloads every scene but the loader and the splash, loads Scene() added to the open ones and
// makes it active. While BlockExecution() it holds its sequence until then; a scene that fails
// to load fails the sequence.
class SwitchSceneCommand : public corvane::Command {
 public:
  // How often the load is checked, seconds of unscaled time.
  static constexpr double kLoadCheckSeconds = 0.1;

  void Inject(corvane::Injector& injector) override;
  void Execute() final;

 protected:
  [[nodiscard]] virtual std::string_view Scene() const = 0;
  [[nodiscard]] virtual bool BlockExecution() const { return true; }

 private:
  std::shared_ptr<corvane::IRoutineProvider> routines;
  std::shared_ptr<engine::SceneManager> scenes;
  std::shared_ptr<engine::World> world;
};

class SwitchToGameCommand final : public SwitchSceneCommand {
 protected:
  [[nodiscard]] std::string_view Scene() const override { return Scenes::Game; }
};

class StartGameSceneLoadingCommand final : public SwitchSceneCommand {
 protected:
  [[nodiscard]] std::string_view Scene() const override { return Scenes::Game; }
  [[nodiscard]] bool BlockExecution() const override { return false; }
};

// Holds its sequence until the game scene is unloaded.
class UnloadGameSceneCommand final : public corvane::Command {
 public:
  void Inject(corvane::Injector& injector) override;
  void Execute() override;

 private:
  std::shared_ptr<corvane::IRoutineProvider> routines;
  std::shared_ptr<engine::SceneManager> scenes;
};

}  // namespace twindle
