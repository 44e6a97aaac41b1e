#pragma once

namespace corvane {
class InjectionBinder;
}

namespace twindle {

// Binds the level module's services, one shared instance each: the level builder, provider,
// config provider and validator, and the character manager, character provider and user data
// provider. The configs module must have bound LevelBasedConfigs first.
void BindLevelServices(corvane::InjectionBinder& binder);

// The level module's scene views, for templates and scenes to name.
void RegisterLevelComponents();

}  // namespace twindle
