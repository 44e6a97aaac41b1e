/*
 * Binds the level services, the game status and the flow sequences, then lets the initializer
 * fetch what it needs and, in debug builds, set up the hot keys.
 */
#include "levels/level_based_installer.h"

#include "core/app_environment.h"
#include "di/injection_binder.h"
#include "engine/scene/world.h"
#include "input/hot_key_debug.h"
#include "levels/coins_in_level_counter.h"
#include "levels/game_status_provider.h"
#include "levels/level_debug_actions.h"
#include "levels/level_flow_parts.h"
#include "levels/level_flow_sequences.h"
#include "levels/level_provider.h"
#include "levels/level_services.h"
#include "levels/user_data_provider.h"

namespace twindle {

void LevelBasedInstaller::Initializer::Inject(corvane::Injector& injector) {
  // Prepare does not use this or the user data provider; asking for them is what brings them into
  // being.
  levelProvider = injector.Get<ILevelProvider>();
  userDataProvider = injector.Get<IUserDataProvider>();
  hotKeys = injector.Get<IHotKeyDebug>();
  world = injector.Get<engine::World>();
}

void LevelBasedInstaller::Initializer::Prepare() {
  // Other builds leave here, with no level action registered and the key checking not started by
  // this module.
  if (corvane::AppEnvironment::Of(*world).Setup().buildType != corvane::BuildType::Debug) return;
  hotKeys->RegisterAction(std::make_shared<LevelFailAction>());
  hotKeys->RegisterAction(std::make_shared<LevelCompleteAction>());
  hotKeys->RegisterAction(std::make_shared<LevelRestartAction>());
  hotKeys->StartChecking();
}

void LevelBasedInstaller::InstallBindings() {
  corvane::InjectionBinder& injection = GetInjectionBinder();
  BindLevelServices(injection);
  // One shared instance, because the status, the level end claim and the registered actions live
  // in it.
  injection.Bind<IGameStatusProvider>().To<GameStatusProvider>().ToSingleton();
  // Until the gameplay counts a level's coins, the completed window shows none.
  injection.Bind<ICoinsInLevelCounter>().To<NoCoinsInLevelCounter>().ToSingleton();
  BindLevelFlowSequences<LevelFlowParts>(GetCommandBinder());
}

}  // namespace twindle
