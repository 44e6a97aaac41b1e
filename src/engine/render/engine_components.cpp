/*
 * Ties each engine component class to a string in the shared registry; the strings are written out
 * separately, so renaming a class does not change the name that templates use.
 */
#include "engine/render/engine_components.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen_text.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/component_registry.h"

namespace engine {

void RegisterEngineComponents() {
  ComponentRegistry& registry = ComponentRegistry::Shared();
  registry.Register<Camera>("Camera");
  registry.Register<Light>("Light");
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<ScreenText>("ScreenText");
  registry.Register<TrailRenderer>("TrailRenderer");
}

}  // namespace engine
