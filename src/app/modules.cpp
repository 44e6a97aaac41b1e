#include "app/modules.h"

#include <memory>

#include "core/core_installer.h"
#include "flow/game_flow_installer.h"

namespace twindle {

corvane::ModuleInstallerList CreateModuleInstallers() {
  corvane::ModuleInstallerList installers;
  installers.push_back(std::make_unique<corvane::CoreInstaller>());
  installers.push_back(std::make_unique<GameFlowInstaller>());
  return installers;
}

}  // namespace twindle
