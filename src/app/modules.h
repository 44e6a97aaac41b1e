#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/app_environment.h"

namespace twindle {

// Every module of the game, in registration order; the context filters them by build type and
// orders them by priority. With `saveSoak`, the save soak's module is added last. `configUrl`
// (the command line's or the environment's) replaces the remote configuration URL of the
// settings.
[[nodiscard]] corvane::ModuleInstallerList CreateModuleInstallers(
    std::optional<std::int64_t> saveSoak = std::nullopt,
    std::optional<std::string> configUrl = std::nullopt);

}  // namespace twindle
