#pragma once

// The "Game.Twindle" module: the pairing game's signals, settings and services, and the start of
// the level flow when the game scene has loaded.

#include <memory>

#include "core/module_installer.h"

namespace corvane {
class InjectionBinder;
class MoneyFactory;
}  // namespace corvane

namespace engine {
class World;
}

namespace twindle {

class IHotKeyDebug;

class TwindleInstaller final : public corvane::ModuleInstaller {
 public:
  // Registers the game's currency, Coin, once the wallet module has made the money factory and
  // before the save is applied. A debug build also puts Coin's debug row on hot keys.
  class Initializer final : public corvane::IModuleInitializer {
   public:
    void Inject(corvane::Injector& injector) override;
    void Prepare() override;

   private:
    std::shared_ptr<corvane::MoneyFactory> moneyFactory;
    std::shared_ptr<IHotKeyDebug> hotKeys;
    std::shared_ptr<engine::World> world;
    corvane::InjectionBinder* binder = nullptr;
  };

  [[nodiscard]] std::string Name() const override { return "Game.Twindle"; }
  // Loading the game scene prepares the current level under the home window.
  void InstallBindings() override;
  [[nodiscard]] std::shared_ptr<corvane::IModuleInitializer> LogicInitializer() override {
    return std::make_shared<Initializer>();
  }
};

}  // namespace twindle
