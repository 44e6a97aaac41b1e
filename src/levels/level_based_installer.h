#pragma once

// The "Game.LevelBased" module: the game status and the command sequences of a level's life.

#include <memory>

#include "core/module_installer.h"

namespace engine {
class World;
}

namespace twindle {

class IHotKeyDebug;
class ILevelProvider;
class IUserDataProvider;

class LevelBasedInstaller final : public corvane::ModuleInstaller {
 public:
  // Makes the level services exist before the save is applied; a debug build puts the flow's
  // end and restart signals on hot keys.
  class Initializer final : public corvane::IModuleInitializer {
   public:
    void Inject(corvane::Injector& injector) override;
    void Prepare() override;

   private:
    std::shared_ptr<ILevelProvider> levelProvider;
    std::shared_ptr<IUserDataProvider> userDataProvider;
    std::shared_ptr<IHotKeyDebug> hotKeys;
    std::shared_ptr<engine::World> world;
  };

  [[nodiscard]] std::string Name() const override { return "Game.LevelBased"; }
  [[nodiscard]] std::shared_ptr<corvane::IModuleInitializer> LogicInitializer() override {
    return std::make_shared<Initializer>();
  }

 protected:
  void InstallBindings() override;
};

}  // namespace twindle
