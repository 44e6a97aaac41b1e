#include "app/modules.h"

#include <memory>
#include <utility>

#include "configs/configs_module_installer.h"
#include "configs/firebase_configs_service_provider.h"
#include "configs/resources_configs.h"
#include "core/core_installer.h"
#include "flow/game_flow_installer.h"
#include "game/proto_installer.h"
#include "game/twindle_installer.h"
#include "input/input_installer.h"
#include "levels/level_based_configs.h"
#include "levels/level_based_installer.h"
#include "levels/level_save.h"
#include "levels/user_save.h"
#include "saves/save_soak.h"
#include "saves/saves_installer.h"
#include "sound/sound_installer.h"
#include "ui/ui_installer.h"
#include "wallet/wallet_config.h"
#include "wallet/wallet_installer.h"
#include "wallet/wallet_save_data.h"

namespace twindle {

// Each module stands at its row of the game's module table (tests/app/modules_test.cpp holds it),
// numbered here. Later modules go into their rows as they arrive, not at the end: equal priorities
// keep this order, so it is the order of installation and preparation.
corvane::ModuleInstallerList CreateModuleInstallers(std::optional<std::int64_t> saveSoak,
                                                    std::optional<std::string> configUrl) {
  // Every save component type of the game; owners' modules add theirs here.
  auto saveComponents = std::make_shared<corvane::SaveComponentTypes>();
  saveComponents->Add<corvane::WalletSaveData>();
  saveComponents->Add<LevelSave>();
  saveComponents->Add<UserSave>();
  if (saveSoak) saveComponents->Add<corvane::SaveSoakSave>();
  // Every configuration source; the highest priority is the main one, the lowest the backup.
  corvane::ConfigServiceProviders configSources{
      [] { return std::make_unique<corvane::ResourcesConfigs>(); },
      [configUrl = std::move(configUrl)] {
        return std::make_unique<corvane::FirebaseConfigsServiceProvider>(configUrl);
      }};
  // Every configuration class of the game; owners' modules add theirs here.
  auto configurables = std::make_shared<corvane::ConfigurableTypes>();
  configurables->Add<corvane::WalletConfig>();
  configurables->Add<LevelBasedConfigs>();
  corvane::ModuleInstallerList installers;
  installers.push_back(std::make_unique<corvane::CoreInstaller>());  // 1
  installers.push_back(std::make_unique<corvane::ConfigsModuleInstaller>(std::move(configSources),
                                                                         configurables));  // 2
  installers.push_back(std::make_unique<corvane::SavesInstaller>(saveComponents));         // 4
  installers.push_back(std::make_unique<GameFlowInstaller>());                             // 5
  installers.push_back(std::make_unique<corvane::SoundInstaller>());                       // 6
  installers.push_back(std::make_unique<corvane::UiInstaller>());                          // 7
  installers.push_back(std::make_unique<corvane::WalletInstaller>());                      // 11
  installers.push_back(std::make_unique<InputInstaller>());                                // 12
  installers.push_back(std::make_unique<LevelBasedInstaller>());                           // 13
  installers.push_back(std::make_unique<TwindleInstaller>());                              // 14
  installers.push_back(std::make_unique<ProtoInstaller>());                                // 19
  if (saveSoak) installers.push_back(std::make_unique<corvane::SaveSoakInstaller>(*saveSoak));
  return installers;
}

}  // namespace twindle
