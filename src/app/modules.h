#pragma once

#include "core/app_environment.h"

namespace twindle {

// Every module of the game, in registration order; the context filters them by build type and
// orders them by priority.
[[nodiscard]] corvane::ModuleInstallerList CreateModuleInstallers();

}  // namespace twindle
