/*
 * Sets up the context that the level tests run in: engine objects and configuration are bound
 * first, then the level services, then the hook that injects components. A test plants area files
 * and fills the configuration before asking for services that read them.
 */
#include "levels/level_stage.h"

#include <string>

#include <fmt/core.h>

#include "core/component_injection.h"
#include "di/injectable.h"
#include "engine/loop/wall_clock.h"
#include "flow/flow_components.h"
#include "levels/level_services.h"
#include "saves/save_signals.h"
#include "saves/saveables_registry.h"

namespace levels_test {

LevelStage::LevelStage() {
  twindle::RegisterFlowComponents();
  twindle::RegisterLevelComponents();
  injection.Bind<engine::Engine>().ToValue(headless.engine);
  injection.Bind<engine::IWallClock>().ToValue(headless.wallClock);
  injection.Bind<engine::World>().ToValue(world);
  injection.Bind<engine::Resources>().ToValue(resources);
  injection.Bind<engine::KeyValueStore>().ToValue(store);
  injection.Bind<engine::RandomStreams>().ToValue(random);
  injection.Bind<corvane::SaveRequested>().ToSingleton();
  injection.Bind<corvane::ISaveablesRegistry>().To<corvane::SaveablesRegistry>().ToSingleton();
  injection.Bind<twindle::LevelBasedConfigs>().ToValue(configs);
  twindle::BindLevelServices(injection);
  // Connects last, so a component created from here on is injected from a context whose bindings
  // are complete.
  corvane::InjectCreatedComponents(world, injection.GetInjector());
}

LevelStage::~LevelStage() {
  // Members are destroyed in reverse order, `injection` before `world`, so the hook must go first
  // or the world would outlive the injector it refers to.
  world.SetComponentCreatedHook({});
}

void LevelStage::PlantArea(std::string_view id, std::string_view areaId) {
  folder.Plant(
      fmt::format("Resources/Levels/Generated/{}.json", id),
      fmt::format(R"({{"name": "{}", "components": [{{"type": "TemplateArea", "areaId": "{}"}}]}})",
                  id, areaId));
}

void LevelStage::Configure(std::string_view levelsOrder, std::string_view levelConfigs,
                           std::string_view names, std::string_view levelSettings) {
  configs->LevelsOrder.AssignFromText(levelsOrder);
  configs->LevelConfigs.AssignFromText(levelConfigs);
  configs->Names.AssignFromText(names);
  configs->LevelSettings.AssignFromText(levelSettings);
  // Runs after all four texts are in, as it works on the filled configuration.
  configs->PostProcess();
}

}  // namespace levels_test
