#pragma once

// The "Corvane.Saves" module: the save model, file format, stores, loading, scheduling and
// writing, and the save steps of the start-up sequence.

#include <memory>

#include "core/module_installer.h"
#include "saves/save_component_types.h"

namespace engine {
class IWallClock;
class Resources;
class World;
}  // namespace engine

namespace corvane {

class SavesInstaller final : public ModuleInstaller {
 public:
  // How long a normal exit waits for a save asked for or being written.
  static constexpr std::chrono::seconds kExitWait{2};

  // `componentTypes`: every save component type of the game, fixed from now on.
  explicit SavesInstaller(std::shared_ptr<const SaveComponentTypes> componentTypes =
                              std::make_shared<const SaveComponentTypes>());

  [[nodiscard]] std::string Name() const override { return "Corvane.Saves"; }
  [[nodiscard]] std::shared_ptr<IModuleInitializer> LogicInitializer() override;
  void Inject(Injector& injector) override;

 protected:
  [[nodiscard]] std::vector<ModuleVerificationResult> FindModuleErrors() override;
  void InstallBindings() override;

 private:
  std::shared_ptr<const SaveComponentTypes> componentTypes;
  std::shared_ptr<engine::Resources> resources;
  std::shared_ptr<engine::IWallClock> wallClock;
};

}  // namespace corvane
