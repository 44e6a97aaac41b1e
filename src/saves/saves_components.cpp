/*
 * Adds one component type to the shared component registry, under its class name as text.
 */
#include "saves/saves_components.h"

#include "engine/scene/component_registry.h"
#include "saves/reset_saves_debug_component.h"

namespace corvane {

void RegisterSavesComponents() {
  engine::ComponentRegistry::Shared().Register<ResetSavesDebugComponent>(
      "ResetSavesDebugComponent");
}

}  // namespace corvane
