/*
 * Adds the engine's own component types to the shared registry, each under a fixed name, so they
 * can be used once this has run.
 */
#include "engine/engine_components.h"

#include "engine/camera.h"
#include "engine/component_registry.h"
#include "engine/light.h"
#include "engine/mesh_renderer.h"
#include "engine/screen_text.h"

namespace engine {

void RegisterEngineComponents() {
  ComponentRegistry& registry = ComponentRegistry::Shared();
  registry.Register<Camera>("Camera");
  registry.Register<Light>("Light");
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<ScreenText>("ScreenText");
}

}  // namespace engine
