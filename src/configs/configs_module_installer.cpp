/*
 * Turns the provider factories into two configuration fetchers and binds the services that fill
 * configuration objects from them. InstallBindings makes and injects the providers, picks one for
 * each role by priority, and passes both fetchers through an applier to the type filler.
 * BindConfigurables then creates the configuration objects, binds them and queues them for
 * filling, which does not happen here. Inject has to run first, because the exit step is
 * registered through the injected world.
 */
#include "configs/configs_module_installer.h"

#include <set>
#include <stdexcept>
#include <typeindex>
#include <utility>

#include "configs/backed_up_config_applier.h"
#include "configs/config_commands.h"
#include "configs/config_fetcher.h"
#include "configs/config_parser.h"
#include "configs/config_post_processor.h"
#include "configs/config_property_filler.h"
#include "configs/config_timeouts.h"
#include "configs/config_type_filler.h"
#include "configs/configurable_provider.h"
#include "core/app_environment.h"
#include "di/injection_binder.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"

namespace corvane {

namespace {

// Both pointers borrow from the vector passed to Choose and must not outlive it. They are null
// only when that vector is empty.
struct ChosenProviders {
  IConfigServiceProvider* main = nullptr;
  IConfigServiceProvider* backup = nullptr;
};

// Among equal priorities the first found wins either role.
ChosenProviders Choose(const std::vector<std::unique_ptr<IConfigServiceProvider>>& providers) {
  ChosenProviders chosen;
  for (const auto& provider : providers) {
    // Priorities 10 and 0 give main 10 and backup 0, in either order. A single provider passes
    // both null tests and takes both roles.
    if (chosen.main == nullptr || provider->Priority() > chosen.main->Priority())
      chosen.main = provider.get();
    if (chosen.backup == nullptr || provider->Priority() < chosen.backup->Priority())
      chosen.backup = provider.get();
  }
  return chosen;
}

}  // namespace

ConfigsModuleInstaller::ConfigsModuleInstaller(
    ConfigServiceProviders providers, std::shared_ptr<const ConfigurableTypes> configurables)
    : providers(std::move(providers)), configurables(std::move(configurables)) {}

void ConfigsModuleInstaller::Inject(Injector& injector) {
  world = injector.Get<engine::World>();
}

void ConfigsModuleInstaller::InstallBindings() {
  InjectionBinder& injection = GetInjectionBinder();
  std::vector<std::unique_ptr<IConfigServiceProvider>> made;
  for (const ConfigServiceProviderFactory& factory : providers) {
    // An empty factory, or one that returns null, is skipped and counts as no provider.
    if (auto provider = factory ? factory() : nullptr) made.push_back(std::move(provider));
  }
  if (made.empty()) {
    throw std::runtime_error(
        "No service providers for Corvane.Configs. There should be at lease Resource service "
        "provider.");
  }
  // Injection must precede CreateWrapper, which uses the injected services; the Firebase provider
  // dereferences its world and file system there.
  for (const auto& provider : made)
    provider->Inject(injection.GetInjector());
  const ChosenProviders chosen = Choose(made);
  engine::log::Info("RC: Using {} as main configs provider, {} as backup.", chosen.main->Name(),
                    chosen.backup->Name());

  // Each role gets its own wrapper, even when one provider fills both. The providers are destroyed
  // with `made` when this method returns, so a wrapper has to own or share what it needs.
  auto backupFetcher = std::make_shared<ConfigFetcher>(chosen.backup->CreateWrapper());
  auto mainFetcher = std::make_shared<ConfigFetcher>(chosen.main->CreateWrapper());
  auto applier = std::make_shared<BackedUpConfigApplier>(mainFetcher, backupFetcher);

  injection.Bind<IConfigProvider>().ToValue(backupFetcher);
  injection.Bind<IConfigFetcher>().ToValue(mainFetcher).ToName(FetcherOrigin::Remote);
  injection.Bind<IConfigFetcher>().ToValue(backupFetcher).ToName(FetcherOrigin::Local);

  auto postProcessors = std::make_shared<PostProcessorsFactory>();
  auto fillers = std::make_shared<ConfigPropertyFillerFactory>(applier, std::make_shared<Parser>());
  injection.Bind<ConfigTypeFiller>().ToValue(
      std::make_shared<ConfigTypeFiller>(fillers, postProcessors));
  auto configurableProvider = std::make_shared<ConfigurableProvider>();
  injection.Bind<IConfigurableProvider>().ToValue(
      std::shared_ptr<IConfigurableProvider>(configurableProvider));
  injection.Bind<ConfigTimeouts>().ToSingleton();
  BindConfigurables(*configurableProvider);

  // A slow server must not hold the exit: a fetch still under way is aborted.
  AppEnvironment::Of(*world).AddExitStep(
      [remote = std::weak_ptr(mainFetcher), local = std::weak_ptr(backupFetcher)] {
        // The weak pointers keep the exit step from prolonging a fetcher's life. One that is
        // already gone locks to null and is skipped.
        for (const auto& fetcher : {remote.lock(), local.lock()}) {
          if (fetcher) fetcher->ServiceWrapper().AbortFetch();
        }
      });
}

void ConfigsModuleInstaller::BindConfigurables(IConfigurableProvider& provider) {
  std::set<std::type_index> seen;
  for (const ConfigurableType& type : configurables->Types()) {
    // A class listed twice is one object, filled once.
    if (!seen.insert(type.type).second) continue;
    Configurable configurable = type.create();
    // Binding has to come before the move below, which would leave `configurable.object` null. The
    // bound value and the queued entry share the same object, so filling it later reaches whoever
    // had it injected.
    type.bind(GetInjectionBinder(), configurable);
    provider.AddObjectToConfigure(std::move(configurable));
  }
}

}  // namespace corvane
