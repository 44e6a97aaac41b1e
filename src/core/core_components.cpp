/*
 * Registers the core's scene component type in the shared registry under a fixed name.
 */
#include "core/core_components.h"

#include "core/app_root.h"
#include "engine/scene/component_registry.h"

namespace corvane {

void RegisterCoreComponents() {
  engine::ComponentRegistry::Shared().Register<AppRoot>("AppRoot");
}

}  // namespace corvane
