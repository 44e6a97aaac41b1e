#include "ui/ui_module_components.h"

#include "engine/scene/component_registry.h"
#include "ui/default_fader.h"

namespace corvane {

void RegisterUiModuleComponents() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Shared();
  registry.Register<DefaultFader>("DefaultFader");
}

}  // namespace corvane
