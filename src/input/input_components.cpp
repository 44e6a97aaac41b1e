/*
 * Ties the logger component's type to its name in the shared component registry.
 */
#include "input/input_components.h"

#include "engine/scene/component_registry.h"
#include "input/input_logger.h"

namespace twindle {

void RegisterInputComponents() {
  engine::ComponentRegistry::Shared().Register<InputLogger>("InputLogger");
}

}  // namespace twindle
