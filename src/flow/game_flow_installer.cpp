/*
 * Binds the flow's services and signals, and ties the start signal to the commands that bring the
 * application up.
 */
#include "flow/game_flow_installer.h"

#include "configs/config_commands.h"
#include "core/start_app.h"
#include "core/start_modules_command.h"
#include "di/command_binder.h"
#include "di/injection_binder.h"
#include "flow/flow_signals.h"
#include "flow/game_started_awaiter.h"
#include "flow/splash.h"
#include "flow/splash_commands.h"
#include "flow/switch_scene_command.h"
#include "saves/save_commands.h"

namespace twindle {

void GameFlowInstaller::InstallBindings() {
  corvane::InjectionBinder& injection = GetInjectionBinder();
  injection.Bind<ISplash>().To<Splash>().ToSingleton();
  injection.Bind<GameStartedAwaiter>().ToSingleton();
  // The game scene announces itself with it; the game module binds its commands.
  injection.Bind<GameSceneLoaded>().ToSingleton();
  // Signals are singletons because sender and listener must hold the same object:
  // GameStartedAwaiter connects to the instance it is injected with and would miss a dispatch on
  // another.
  injection.Bind<GameStarted>().ToSingleton();
  injection.Bind<ReloadGameCompletely>().ToSingleton();
  injection.Bind<GameIsReloading>().ToSingleton();

  // The order of the To calls is the start-up order. The splash comes first and goes last, after
  // the switch to the game, and fetched configs are applied before the save.
  GetCommandBinder()
      .Bind<corvane::StartApp>()
      .To<InitSplashCommand>()
      .To<corvane::InitConfigsFetchingCommand>()
      .To<corvane::StartProcessingSavesCommand>()
      .To<corvane::StartModulesCommand>()
      .To<corvane::ApplyFetchedConfigsCommand>()
      .To<corvane::WaitAndApplySaveCommand>()
      .To<corvane::TryUnblockSavesCommand>()
      .To<SwitchToGameCommand>()
      .To<RemoveSplashCommand>()
      .InSequence();
}

}  // namespace twindle
