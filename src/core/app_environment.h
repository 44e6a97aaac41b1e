#pragma once

// What the process gives the application context before the first scene opens: the build type,
// the module list, and the engine's services, which the context binds for every module.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/build_type.h"
#include "core/module_interfaces.h"

namespace engine {
class Engine;
class IExecutor;
class IFileSystem;
class IWallClock;
class KeyValueStore;
class RandomStreams;
class Resources;
class SceneManager;
class World;
}  // namespace engine

namespace corvane {

using ModuleInstallerList = std::vector<std::unique_ptr<IModuleInstaller>>;

struct AppSetup {
  BuildType buildType = BuildType::Release;
  // The modules in registration order; called once, by the context.
  std::function<ModuleInstallerList()> createInstallers;
  engine::Engine& engine;
  engine::World& world;
  engine::SceneManager& scenes;
  engine::Resources& resources;
  engine::KeyValueStore& store;
  engine::RandomStreams& random;
  engine::IExecutor& workers;
  engine::IFileSystem& files;
  std::filesystem::path dataFolder;
  // Called when the context cannot start (the game would sit on its splash for ever).
  std::function<void(std::string_view reason)> onStartFailed;
};

// Logs why the game could not start and tells the process.
void ReportStartFailure(const AppSetup& setup, std::string_view reason);

// One per world, filled by the process before the first scene loads.
class AppEnvironment {
 public:
  [[nodiscard]] static AppEnvironment& Of(engine::World& world);

  void Provide(AppSetup value) { setup.emplace(std::move(value)); }
  // Throws std::logic_error when nothing was provided.
  [[nodiscard]] const AppSetup& Setup() const;

  // True once the application root has created its context; never reset.
  [[nodiscard]] bool RootInited() const { return rootInited; }
  void MarkRootInited() { rootInited = true; }

  // Work a normal exit does, once the frames have stopped and before the workers do (finishing
  // a save under way, say). Steps run in the order added; each bounds its own time.
  void AddExitStep(std::function<void()> step) { exitSteps.push_back(std::move(step)); }
  // Runs every step once and forgets them; a step that throws is logged and the others run.
  void RunExitSteps();

 private:
  std::optional<AppSetup> setup;
  bool rootInited = false;
  std::vector<std::function<void()>> exitSteps;
};

}  // namespace corvane
