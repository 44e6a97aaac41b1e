/*
 * Registers two component classes with the shared component registry, each under a text name equal
 * to its class name.
 */
#include "util/util_components.h"

#include "engine/scene/component_registry.h"
#include "util/enable_switcher.h"
#include "util/version_indicator.h"

namespace corvane {

void RegisterUtilComponents() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Shared();
  registry.Register<EnableSwitcher>("EnableSwitcher");
  registry.Register<VersionIndicator>("VersionIndicator");
}

}  // namespace corvane
