/*
 * Connects component creation in a world to the injector through the world's hook.
 */
#include "core/component_injection.h"

#include "di/injectable.h"
#include "di/injector.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"

namespace corvane {

void InjectCreatedComponents(engine::World& world, Injector& injector) {
  world.SetComponentCreatedHook([&injector](engine::Component& component) {
    // The cast goes by dynamic type; other components pass through untouched.
    if (auto* injectable = dynamic_cast<IInjectable*>(&component))
      injector.InjectObject(*injectable);
  });
}

}  // namespace corvane
