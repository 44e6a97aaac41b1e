#pragma once

#include <memory>
#include <vector>

#include "core/app_environment.h"
#include "di/command_binder.h"
#include "di/injection_binder.h"

namespace corvane {

class AppRoot;

// The one dependency-injection context of a run. Construction finds the modules of this build
// and orders them; Start binds the engine's services, verifies and installs the modules and
// dispatches StartApp.
class AppContext {
 public:
  AppContext(AppRoot& root, const AppSetup& setup);
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  // Throws what the start-up sequence throws, or the missing binding of StartApp when the
  // modules did not verify.
  void Start();

  [[nodiscard]] InjectionBinder& GetInjectionBinder() { return injectionBinder; }
  [[nodiscard]] CommandBinder& GetCommandBinder() { return commandBinder; }
  // The active installers, in installation order.
  [[nodiscard]] std::vector<IModuleInstaller*> ModuleInstallers() const;

 private:
  void Discover();
  void MapBindings();
  void BindEngineServices();
  [[nodiscard]] bool VerifyModules();
  void InstallModules();
  void Install(IModuleInstaller& installer);
  void Launch();

  AppRoot& root;
  const AppSetup& setup;
  ModuleInstallerList moduleInstallers;
  InjectionBinder injectionBinder;
  CommandBinder commandBinder{injectionBinder};
};

}  // namespace corvane
