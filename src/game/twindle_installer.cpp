/*
 * Wires the pairing game together in two steps. InstallBindings declares what the injector can
 * hand out; the Initializer then has those services injected, and its Prepare swaps the coin
 * counter's binding, registers the currency and, in debug builds, sets up hot keys. Prepare uses
 * the injected members without testing them, so Inject must come first.
 */
#include "game/twindle_installer.h"

#include "core/app_environment.h"
#include "di/command_binder.h"
#include "di/injection_binder.h"
#include "engine/scene/world.h"
#include "flow/flow_signals.h"
#include "flow/signal_wrapper.h"
#include "game/animations_settings.h"
#include "game/area_settings.h"
#include "game/coins_in_level_counter.h"
#include "game/coins_reward.h"
#include "game/figure_animation.h"
#include "game/fps_counter.h"
#include "game/fps_counter_signal.h"
#include "game/level_view_provider.h"
#include "game/match_condition_observer.h"
#include "game/match_signals.h"
#include "game/player_statistic.h"
#include "game/screen_outline.h"
#include "input/hot_key_debug.h"
#include "levels/game_status_provider.h"
#include "levels/level_flow_signals.h"
#include "wallet/coin.h"
#include "wallet/currency_debug_hot_keys.h"
#include "wallet/currency_debug_panel.h"
#include "wallet/money_factory.h"

namespace twindle {

void TwindleInstaller::Initializer::Inject(corvane::Injector& injector) {
  moneyFactory = injector.Get<corvane::MoneyFactory>();
  coinsInLevelCounter = injector.Get<CoinsInLevelCounter>();
  // Prepare never uses this observer or the player statistics. They are requested so that they
  // exist and have connected to LevelStarted; a start raised before that would go uncounted.
  matchConditionObserver = injector.Get<MatchConditionObserver>();
  gameStatusProvider = injector.Get<IGameStatusProvider>();
  playerStatistic = injector.Get<IPlayerStatistic>();
  hotKeys = injector.Get<IHotKeyDebug>();
  world = injector.Get<engine::World>();
  binder = &injector.Binder();
}

void TwindleInstaller::Initializer::Prepare() {
  // The completed window reads the level's coins through the level module's interface, bound
  // to a stand-in there. Bound as the interface, so that the counter is not filled again.
  binder->Unbind<ICoinsInLevelCounter>();
  binder->Bind<ICoinsInLevelCounter>().ToValue(
      std::shared_ptr<ICoinsInLevelCounter>(coinsInLevelCounter));
  // Stays above the build type test, since every build needs the currency while the rest is for
  // debug builds only.
  moneyFactory->Register<corvane::Coin>();
  if (corvane::AppEnvironment::Of(*world).Setup().buildType != corvane::BuildType::Debug) return;
  auto coinDebug = std::make_shared<corvane::CurrencyDebugPanel>("Coin");
  // The panel is made by hand rather than by the binder, so its dependencies have to be filled in
  // explicitly before the hot keys use it.
  binder->GetInjector().Inject(*coinDebug);
  corvane::RegisterCurrencyDebugHotKeys(*hotKeys, coinDebug);
  hotKeys->StartChecking();
}

void TwindleInstaller::InstallBindings() {
  GetCommandBinder().Bind<GameSceneLoaded>().To<SignalWrapper<SwitchingToHome>>().InSequence();
  corvane::InjectionBinder& injection = GetInjectionBinder();
  // The views among them bind themselves in place of these when they first run.
  injection.Bind<CoinsReward>().ToSingleton();
  // Signals are singletons because sender and listener have to hold the same object;
  // MatchConditionObserver would hear nothing on a separate instance.
  injection.Bind<RightMatch>().ToSingleton();
  injection.Bind<WrongMatch>().ToSingleton();
  injection.Bind<FPSCounterSignal>().ToSingleton();
  injection.Bind<AnimationsSettings>().ToSingleton();
  injection.Bind<AreaSettings>().ToSingleton();
  injection.Bind<ScreenOutline>().ToSingleton();
  injection.Bind<FigureAnimation>().ToSingleton();
  injection.Bind<CoinsInLevelCounter>().ToSingleton();
  // One shared instance matters here too: TwindleLevel stores itself in it on waking and
  // MatchConditionObserver reads it at the level's start. With two instances the observer would
  // find no level and expect 0 pairs.
  injection.Bind<ILevelViewProvider>().To<LevelViewProvider>().ToSingleton();
  injection.Bind<MatchConditionObserver>().ToSingleton();
  injection.Bind<IPlayerStatistic>().To<PlayerStatistic>().ToSingleton();
  injection.Bind<FPSCounter>().ToSingleton();
}

}  // namespace twindle
