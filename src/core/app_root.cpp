#include "core/app_root.h"

#include <exception>

#include "engine/loop/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace corvane {

bool AppRoot::Inited(engine::World& world) {
  return AppEnvironment::Of(world).RootInited();
}

void AppRoot::Start() {
  engine::World& world = GetWorld();
  AppEnvironment& environment = AppEnvironment::Of(world);
  const AppSetup& setup = environment.Setup();
  // A desktop game keeps running in the background anyway; only the frame rate is ours to set.
  setup.engine.SetTargetFrameRate(kTargetFrameRate);
  world.KeepAcrossScenes(GetObject());
  try {
    context = std::make_unique<AppContext>(*this, setup);
    environment.MarkRootInited();
    context->Start();
  } catch (const std::exception& error) {
    ReportStartFailure(setup, error.what());
  }
}

}  // namespace corvane
