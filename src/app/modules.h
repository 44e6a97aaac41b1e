#pragma once

#include <cstdint>
#include <optional>

#include "core/app_environment.h"

namespace twindle {

// Every module of the game, in registration order; the context filters them by build type and
// orders them by priority. With `saveSoak`, the save soak's module is added last.
[[nodiscard]] corvane::ModuleInstallerList CreateModuleInstallers(
    std::optional<std::int64_t> saveSoak = std::nullopt);

}  // namespace twindle
