/*
 * On waking, checks whether the application root is initialized in this world and, if it is not,
 * requests the configured scene.
 */
#include "flow/start_scene_loader.h"

#include "core/app_environment.h"
#include "core/app_root.h"
#include "engine/log/log.h"
#include "engine/scene/field_visitor.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"

namespace twindle {

void StartSceneLoader::Visit(engine::FieldVisitor& visitor) {
  visitor.Field("defaultSceneToLoad", defaultSceneToLoad);
}

void StartSceneLoader::Awake() {
  engine::World& world = GetWorld();
  if (corvane::AppRoot::Inited(world)) return;
  engine::log::Warning("AppRoot has not initialized yet, loading {}", defaultSceneToLoad);
  // The result is dropped: nothing here waits for the load or reacts to its outcome.
  corvane::AppEnvironment::Of(world).Setup().scenes.LoadSceneAsync(defaultSceneToLoad,
                                                                   engine::LoadSceneMode::Single);
}

}  // namespace twindle
