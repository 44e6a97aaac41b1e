#include "app/modules.h"

#include <memory>

#include "core/core_installer.h"
#include "flow/game_flow_installer.h"
#include "input/input_installer.h"

namespace twindle {

// Each module stands at its row of the game's module table (tests/app/modules_test.cpp holds it),
// numbered here. Later modules go into their rows as they arrive, not at the end: equal priorities
// keep this order, so it is the order of installation and preparation.
corvane::ModuleInstallerList CreateModuleInstallers() {
  corvane::ModuleInstallerList installers;
  installers.push_back(std::make_unique<corvane::CoreInstaller>());  // 1
  installers.push_back(std::make_unique<GameFlowInstaller>());       // 5
  installers.push_back(std::make_unique<InputInstaller>());          // 12
  return installers;
}

}  // namespace twindle
