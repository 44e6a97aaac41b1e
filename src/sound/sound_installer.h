#pragma once

// The "Corvane.Sound" module. It binds only the game's sound requests so far.

#include <memory>

#include "core/module_installer.h"

namespace corvane {

class GameSounds;

class SoundInstaller final : public ModuleInstaller {
 public:
  // Holds the game's sound requests, so that they exist from the preparation of the modules on.
  class Initializer final : public IModuleInitializer {
   public:
    void Inject(Injector& injector) override;
    void Prepare() override {}

   private:
    std::shared_ptr<GameSounds> gameSounds;
  };

  [[nodiscard]] std::string Name() const override { return "Corvane.Sound"; }
  [[nodiscard]] std::shared_ptr<IModuleInitializer> LogicInitializer() override {
    return std::make_shared<Initializer>();
  }

 protected:
  void InstallBindings() override;
};

}  // namespace corvane
