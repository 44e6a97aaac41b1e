/*
 * Gives modules their common install and verify steps. ExecuteAfterBind stores the binders and
 * calls InstallBindings, whose overrides reach them through the getters; Verify merges the failed
 * checks into one result.
 */
#include "core/module_installer.h"

#include <stdexcept>

namespace corvane {

void ModuleInstaller::ExecuteAfterBind(InjectionBinder& injection, CommandBinder& commands) {
  // Both pointers are set before InstallBindings runs, because the getters throw while they are
  // null.
  injectionBinder = &injection;
  commandBinder = &commands;
  InstallBindings();
}

ModuleVerificationResult ModuleInstaller::Verify() {
  std::vector<std::string> texts;
  for (const ModuleVerificationResult& result : FindModuleErrors()) {
    if (result.Vefified()) continue;
    texts.insert(texts.end(), result.Errors().begin(), result.Errors().end());
  }
  if (texts.empty()) return ModuleVerificationResult::Verified();
  return ModuleVerificationResult::HasErrors(std::move(texts));
}

// The default is a single passing check, so a module without checks of its own verifies.
std::vector<ModuleVerificationResult> ModuleInstaller::FindModuleErrors() {
  return {ModuleVerificationResult::Verified()};
}

InjectionBinder& ModuleInstaller::GetInjectionBinder() const {
  if (injectionBinder == nullptr) throw std::logic_error(Name() + " has not been installed yet");
  return *injectionBinder;
}

CommandBinder& ModuleInstaller::GetCommandBinder() const {
  if (commandBinder == nullptr) throw std::logic_error(Name() + " has not been installed yet");
  return *commandBinder;
}

}  // namespace corvane
