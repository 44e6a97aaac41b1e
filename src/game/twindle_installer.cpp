#include "game/twindle_installer.h"

#include "core/app_environment.h"
#include "di/command_binder.h"
#include "di/injection_binder.h"
#include "engine/scene/world.h"
#include "flow/flow_signals.h"
#include "flow/signal_wrapper.h"
#include "game/animations_settings.h"
#include "game/area_settings.h"
#include "game/figure_animation.h"
#include "game/level_view_provider.h"
#include "game/match_signals.h"
#include "game/screen_outline.h"
#include "input/hot_key_debug.h"
#include "levels/level_flow_signals.h"
#include "wallet/coin.h"
#include "wallet/currency_debug_hot_keys.h"
#include "wallet/currency_debug_panel.h"
#include "wallet/money_factory.h"

namespace twindle {

void TwindleInstaller::Initializer::Inject(corvane::Injector& injector) {
  moneyFactory = injector.Get<corvane::MoneyFactory>();
  hotKeys = injector.Get<IHotKeyDebug>();
  world = injector.Get<engine::World>();
  binder = &injector.Binder();
}

void TwindleInstaller::Initializer::Prepare() {
  moneyFactory->Register<corvane::Coin>();
  if (corvane::AppEnvironment::Of(*world).Setup().buildType != corvane::BuildType::Debug) return;
  auto coinDebug = std::make_shared<corvane::CurrencyDebugPanel>("Coin");
  binder->GetInjector().Inject(*coinDebug);
  corvane::RegisterCurrencyDebugHotKeys(*hotKeys, coinDebug);
  hotKeys->StartChecking();
}

void TwindleInstaller::InstallBindings() {
  GetCommandBinder().Bind<GameSceneLoaded>().To<SignalWrapper<SwitchingToHome>>().InSequence();
  corvane::InjectionBinder& injection = GetInjectionBinder();
  injection.Bind<RightMatch>().ToSingleton();
  injection.Bind<WrongMatch>().ToSingleton();
  injection.Bind<AnimationsSettings>().ToSingleton();
  injection.Bind<AreaSettings>().ToSingleton();
  injection.Bind<ScreenOutline>().ToSingleton();
  injection.Bind<FigureAnimation>().ToSingleton();
  injection.Bind<ILevelViewProvider>().To<LevelViewProvider>().ToSingleton();
}

}  // namespace twindle
