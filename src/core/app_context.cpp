/*
 * Builds the dependency-injection context of a run and takes it through start-up. The constructor
 * keeps the installers that suit the build, sorted by priority. Start then binds the engine's
 * services, verifies the modules, installs them if no check complained, injects the scene's
 * objects and dispatches StartApp. The stages share one injection binder and rely on what earlier
 * stages bound, so their order matters.
 */
#include "core/app_context.h"

#include <algorithm>
#include <exception>
#include <string>

#include <fmt/core.h>

#include "core/app_root.h"
#include "core/component_injection.h"
#include "core/context_installers_holder.h"
#include "core/routine_provider.h"
#include "core/start_app.h"
#include "engine/assets/resources.h"
#include "engine/async/executor.h"
#include "engine/log/log.h"
#include "engine/log/logged_call.h"
#include "engine/loop/engine.h"
#include "engine/random/random.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/storage/file_system.h"
#include "engine/storage/key_value_store.h"

namespace corvane {

namespace {

std::string JoinNames(const ModuleInstallerList& installers) {
  std::string names;
  for (const auto& installer : installers) {
    if (!names.empty()) names += ", ";
    names += installer->Name();
  }
  return names;
}

}  // namespace

// `setup` is kept as a reference, so the AppSetup must outlive the context.
AppContext::AppContext(AppRoot& root, const AppSetup& setup) : root(root), setup(setup) {
  Discover();
}

AppContext::~AppContext() {
  // The hook works with this context's injector, so the world must drop it before the binder is
  // destroyed.
  setup.world.SetComponentCreatedHook({});
}

void AppContext::Discover() {
  ModuleInstallerList all =
      setup.createInstallers ? setup.createInstallers() : ModuleInstallerList{};
  for (auto& installer : all) {
    // Null entries are dropped here, so the rest of the class can dereference every installer it
    // holds.
    if (installer && Supports(installer->SupportedBuildType(), setup.buildType)) {
      moduleInstallers.push_back(std::move(installer));
    }
  }
  // Lower priority values come first, and the stable sort keeps registration order among equals:
  // A(2), B(1), C(1) becomes B, C, A.
  std::stable_sort(moduleInstallers.begin(), moduleInstallers.end(),
                   [](const auto& left, const auto& right) {
                     return left->GetPriority() < right->GetPriority();
                   });
  engine::log::Info("<color=green>Active modules ordered by priority: {}</color>",
                    JoinNames(moduleInstallers));
}

// The pointers are borrowed; the context keeps ownership, so they must not be used after it is
// gone.
std::vector<IModuleInstaller*> AppContext::ModuleInstallers() const {
  std::vector<IModuleInstaller*> installers;
  for (const auto& installer : moduleInstallers)
    installers.push_back(installer.get());
  return installers;
}

void AppContext::Start() {
  // Has to come first, because the injection points filled below ask for what is bound here.
  MapBindings();
  // The loader scene's objects are there already. Listed before the hook is set and filled
  // after, so that objects made while they are filled are the hook's; each is filled once.
  const std::vector<IInjectable*> existing =
      setup.world.FindObjectsOfType<IInjectable>(engine::Inactive::Include);
  // Scene objects made from now on get their injection points filled before they wake.
  InjectCreatedComponents(setup.world, injectionBinder.GetInjector());
  for (IInjectable* injectable : existing)
    injectionBinder.GetInjector().InjectObject(*injectable);
  Launch();
}

void AppContext::MapBindings() {
  BindEngineServices();
  injectionBinder.Bind<IRoutineProvider>().ToValue(static_cast<IRoutineProvider&>(root));
  // One failed check leaves all modules uninstalled, yet Start carries on. Launch then finds no
  // binding for StartApp and throws, which AppRoot::Start reports.
  if (!VerifyModules()) return;
  InstallModules();
}

void AppContext::BindEngineServices() {
  injectionBinder.Bind<engine::Engine>().ToValue(setup.engine);
  injectionBinder.Bind<engine::IWallClock>().ToValue(setup.engine.WallClock());
  injectionBinder.Bind<engine::World>().ToValue(setup.world);
  injectionBinder.Bind<engine::SceneManager>().ToValue(setup.scenes);
  injectionBinder.Bind<engine::Resources>().ToValue(setup.resources);
  injectionBinder.Bind<engine::KeyValueStore>().ToValue(setup.store);
  injectionBinder.Bind<engine::RandomStreams>().ToValue(setup.random);
  injectionBinder.Bind<engine::IExecutor>().ToValue(setup.workers);
  injectionBinder.Bind<engine::IFileSystem>().ToValue(setup.files);
}

// Gathers the errors of all modules instead of stopping at the first, so they can be fixed
// together. A check that throws counts as one error: a module returning two errors and another
// that throws give three messages and false.
bool AppContext::VerifyModules() {
  std::vector<std::string> errors;
  for (const auto& installer : moduleInstallers) {
    try {
      // A check may need the engine's services (a module's settings, say), bound by now.
      if (auto* injectable = dynamic_cast<IInjectable*>(&installer->Verifier())) {
        injectionBinder.GetInjector().InjectObject(*injectable);
      }
      const ModuleVerificationResult result = installer->Verifier().Verify();
      if (result.Vefified()) continue;
      errors.insert(errors.end(), result.Errors().begin(), result.Errors().end());
    } catch (...) {
      errors.push_back(fmt::format("Verifying {} failed: {}", installer->Name(),
                                   engine::DescribeException(std::current_exception())));
    }
  }
  if (errors.empty()) return true;
  engine::log::Error(
      "<color=red>Some modules wasn't set up correctly, please read next messages and fix "
      "them:</color>");
  for (const std::string& error : errors)
    engine::log::Error("<color=red>{}</color>", error);
  return false;
}

void AppContext::InstallModules() {
  const std::vector<IModuleInstaller*> installers = ModuleInstallers();
  // Bound before the loop, so that installers can already ask for the holder while they install.
  injectionBinder.Bind<ContextInstallersHolder>()
      .ToValue(std::make_shared<ContextInstallersHolder>(installers))
      .CrossContext();
  // A module that throws is logged and the later ones are still installed, unlike a failed
  // verification, which stops them all.
  for (IModuleInstaller* installer : installers) {
    try {
      Install(*installer);
    } catch (...) {
      engine::log::Error("Error installing {} module. Exception details:\r\n{}", installer->Name(),
                         engine::DescribeException(std::current_exception()));
    }
  }
}

void AppContext::Install(IModuleInstaller& installer) {
  IContextInstaller* contextInstaller = installer.ContextInstaller();
  if (contextInstaller == nullptr) {
    throw std::runtime_error("Context installer in " + installer.Name() +
                             " is null, not installing");
  }
  // The installer's own fields must be filled before it binds; ConfigsModuleInstaller, for one,
  // uses its injected world while binding.
  injectionBinder.GetInjector().InjectObject(*contextInstaller);
  contextInstaller->ExecuteAfterBind(injectionBinder, commandBinder);
}

void AppContext::Launch() {
  const auto startApp = injectionBinder.GetInstance<StartApp>();
  // Once a command holds the sequence its failures no longer leave through Dispatch.
  commandBinder.OnRunStopped<StartApp>(
      [this](const std::string& reason) { ReportStartFailure(setup, reason); });
  startApp->Dispatch();
}

}  // namespace corvane
