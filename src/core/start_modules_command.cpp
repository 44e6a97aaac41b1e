/*
 * Starts the modules: Inject fetches the holder and binder, then Execute handles the initializers
 * one by one.
 */
#include "core/start_modules_command.h"

#include "di/injection_binder.h"
#include "di/injector.h"
#include "engine/log/log.h"

namespace corvane {

void StartModulesCommand::Inject(Injector& injector) {
  holder = injector.Get<ContextInstallersHolder>();
  binder = &injector.Binder();
}

void StartModulesCommand::Execute() {
  try {
    for (const auto& initializer : holder->LogicInitializer()) {
      // Injection comes first so that Prepare can use the injected members.
      binder->GetInjector().InjectObject(*initializer);
      initializer->Prepare();
    }
  } catch (...) {
    engine::log::Error(
        "<color=red>Error occured while starting game modules :( See the next error log for "
        "details</color>");
    // Rethrown so that the caller sees the failure; later initializers stay unprepared.
    throw;
  }
}

}  // namespace corvane
