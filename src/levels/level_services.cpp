/*
 * Connects the level module to the rest of the game: its interfaces to their singletons, and its
 * scene component to the name that templates use.
 */
#include "levels/level_services.h"

#include "di/injection_binder.h"
#include "engine/scene/component_registry.h"
#include "levels/character_manager.h"
#include "levels/character_provider.h"
#include "levels/level_based_configs.h"
#include "levels/level_config_provider.h"
#include "levels/level_provider.h"
#include "levels/template_level_builder.h"
#include "levels/template_level_parent.h"
#include "levels/template_levels_validator.h"
#include "levels/user_data_provider.h"

namespace twindle {

// The last step hands the validator to the configuration object, so it must follow the
// ILevelsValidator binding that it resolves. Where LevelBasedConfigs is not bound yet, that step
// is skipped without an error and the validator stays unset.
void BindLevelServices(corvane::InjectionBinder& binder) {
  binder.Bind<ILevelBuilder>().To<TemplateLevelBuilder>().ToSingleton();
  binder.Bind<ILevelProvider>().To<LevelProvider>().ToSingleton();
  binder.Bind<ILevelConfigProvider>().To<LevelConfigProvider>().ToSingleton();
  binder.Bind<ILevelsValidator>().To<TemplateLevelsValidator>().ToSingleton();
  binder.Bind<ICharacterManager>().To<CharacterManager>().ToSingleton();
  binder.Bind<ICharacterProvider>().To<CharacterProvider>().ToSingleton();
  binder.Bind<IUserDataProvider>().To<UserDataProvider>().ToSingleton();
  // The configuration object is made by the configs module, which cannot inject it.
  if (binder.HasBinding<LevelBasedConfigs>())
    binder.GetInstance<LevelBasedConfigs>()->LevelsValidator =
        binder.GetInstance<ILevelsValidator>();
}

// The string is what templates and scenes refer to, so renaming the class does not require
// changing it.
void RegisterLevelComponents() {
  engine::ComponentRegistry::Shared().Register<TemplateLevelParent>("TemplateLevelParent");
}

}  // namespace twindle
