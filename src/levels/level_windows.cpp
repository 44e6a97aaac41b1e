/*
 * Makes the level windows known to the shared component registry by name.
 */
#include "levels/level_windows.h"

#include "engine/scene/component_registry.h"
#include "levels/game_window.h"
#include "levels/home_window.h"
#include "levels/level_completed_window.h"
#include "levels/level_failed_window.h"

namespace twindle {

void RegisterLevelWindows() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Shared();
  // Templates find a window by this text; for LevelFailedWindow and LevelCompletedWindow it equals
  // their kName, so change both together.
  registry.Register<GameWindow>("GameWindow");
  registry.Register<HomeWindow>("HomeWindow");
  registry.Register<LevelCompletedWindow>("LevelCompletedWindow");
  registry.Register<LevelFailedWindow>("LevelFailedWindow");
}

}  // namespace twindle
