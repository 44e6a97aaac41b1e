/*
 * Makes the TweenAnimation component known to the shared component registry by its name.
 */
#include "engine/tween/tween_components.h"

#include "engine/scene/component_registry.h"
#include "engine/tween/tween_animation.h"

namespace engine {

void RegisterTweenComponents() {
  ComponentRegistry::Shared().Register<TweenAnimation>("TweenAnimation");
}

}  // namespace engine
