#include "core/app_environment.h"

#include <stdexcept>

#include "engine/scene/world.h"

namespace corvane {

AppEnvironment& AppEnvironment::Of(engine::World& world) {
  return world.Service<AppEnvironment>();
}

const AppSetup& AppEnvironment::Setup() const {
  if (!setup) {
    throw std::logic_error("The application environment was not provided before the first scene");
  }
  return *setup;
}

}  // namespace corvane
