/*
 * Gives each world its start-up data and exit work, and reports a failed start to the log and then
 * to the process.
 */
#include "core/app_environment.h"

#include <stdexcept>

#include "engine/log/log.h"
#include "engine/log/logged_call.h"
#include "engine/scene/world.h"

namespace corvane {

void ReportStartFailure(const AppSetup& setup, std::string_view reason) {
  engine::log::Error("<color=red>The game could not start: {}</color>", reason);
  if (setup.onStartFailed) setup.onStartFailed(reason);
}

AppEnvironment& AppEnvironment::Of(engine::World& world) {
  return world.Service<AppEnvironment>();
}

const AppSetup& AppEnvironment::Setup() const {
  if (!setup) {
    throw std::logic_error("The application environment was not provided before the first scene");
  }
  return *setup;
}

void AppEnvironment::RunExitSteps() {
  // The list is taken out first, so a step that adds another does not change the vector being
  // walked; the new step waits for the next call.
  const std::vector<std::function<void()>> steps = std::move(exitSteps);
  exitSteps.clear();
  for (const auto& step : steps)
    engine::CallLogged("An exit step", step);
}

}  // namespace corvane
