/*
 * Registers the flow's scene components in the shared registry under their text names, so it must
 * run before those names are looked up.
 */
#include "flow/flow_components.h"

#include "engine/scene/component_registry.h"
#include "flow/game_scene_checker.h"
#include "flow/initial_splash.h"
#include "flow/simple_splash.h"
#include "flow/start_scene_loader.h"
#include "flow/template_area.h"

namespace twindle {

void RegisterFlowComponents() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Shared();
  // Each string is a lookup key: renaming a class leaves it alone, but changing the string breaks
  // scenes that use it.
  registry.Register<GameSceneChecker>("GameSceneChecker");
  registry.Register<InitialSplash>("InitialSplash");
  registry.Register<SimpleSplash>("SimpleSplash");
  registry.Register<StartSceneLoader>("StartSceneLoader");
  registry.Register<TemplateArea>("TemplateArea");
}

}  // namespace twindle
