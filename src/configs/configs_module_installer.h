#pragma once

// The "Corvane.Configs" module: one fetcher per configuration source (the main one by highest
// priority, the backup by lowest), the filling services, and one instance of every configuration
// class, bound for injection and filled once at start.

#include <memory>

#include "configs/config_service.h"
#include "configs/configurable_types.h"
#include "core/module_installer.h"

namespace engine {
class World;
}  // namespace engine

namespace corvane {

class IConfigurableProvider;

class ConfigsModuleInstaller final : public ModuleInstaller {
 public:
  // `providers`: every configuration source of the game; `configurables`: every configuration
  // class. Both are fixed from now on.
  ConfigsModuleInstaller(ConfigServiceProviders providers,
                         std::shared_ptr<const ConfigurableTypes> configurables =
                             std::make_shared<const ConfigurableTypes>());

  [[nodiscard]] std::string Name() const override { return "Corvane.Configs"; }
  [[nodiscard]] Priority GetPriority() const override { return Priority::High; }
  // Nothing to check: a missing provider fails the installation, with its message.
  [[nodiscard]] ModuleVerificationResult Verify() override {
    return ModuleVerificationResult::Verified();
  }
  void Inject(Injector& injector) override;

 protected:
  void InstallBindings() override;

 private:
  void BindConfigurables(IConfigurableProvider& provider);

  ConfigServiceProviders providers;
  std::shared_ptr<const ConfigurableTypes> configurables;
  std::shared_ptr<engine::World> world;
};

}  // namespace corvane
