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

class CoinsInLevelCounter;
class IGameStatusProvider;
class IHotKeyDebug;
class IPlayerStatistic;
class MatchConditionObserver;

class TwindleInstaller final : public corvane::ModuleInstaller {
 public:
  // Makes the services that listen from the start (the match counters, the level's coins, the
  // game status, the player's statistics) and registers the game's currency, Coin, once the
  // wallet module has made the money factory and before the save is applied. A debug build also
  // puts Coin's debug row on hot keys.
  class Initializer final : public corvane::IModuleInitializer {
   public:
    void Inject(corvane::Injector& injector) override;
    void Prepare() override;

   private:
    std::shared_ptr<corvane::MoneyFactory> moneyFactory;
    std::shared_ptr<CoinsInLevelCounter> coinsInLevelCounter;
    std::shared_ptr<MatchConditionObserver> matchConditionObserver;
    std::shared_ptr<IGameStatusProvider> gameStatusProvider;
    // Held here until an analytics module holds it.
    std::shared_ptr<IPlayerStatistic> playerStatistic;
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
