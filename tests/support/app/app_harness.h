#pragma once

// A headless run of the application context: the engine on the virtual clock, the game's asset
// folder, a temporary data folder and the module list a test chooses.

#include <cstdint>
#include <string>

#include "core/app_environment.h"
#include "engine/assets/resources.h"
#include "engine/random/random.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/storage/disk_file_system.h"
#include "engine/storage/key_value_store.h"
#include "support/headless_engine.h"
#include "support/temp_data_folder.h"

namespace corvane {
class AppRoot;
}

namespace support {

class AppHarness {
 public:
  explicit AppHarness(corvane::BuildType buildType = corvane::BuildType::Release,
                      std::function<corvane::ModuleInstallerList()> installers = {});
  ~AppHarness();

  // An object with the application root in a new scene; it starts on the next frame.
  corvane::AppRoot& AddRoot();
  void RunFrames(std::int64_t count) { headless.RunFrames(count); }

  [[nodiscard]] engine::World& World() { return world; }
  [[nodiscard]] engine::SceneManager& Scenes() { return scenes; }
  [[nodiscard]] engine::KeyValueStore& Store() { return store; }
  [[nodiscard]] const std::string& StartFailure() const { return startFailure; }

  HeadlessEngine headless;
  TempDataFolder data;

 private:
  engine::DiskFileSystem files;
  engine::KeyValueStore store{files, data.Path()};
  engine::RandomStreams random{7};
  engine::Resources resources;
  std::string startFailure;
  engine::World world{headless.engine};
  engine::SceneManager scenes;
};

}  // namespace support
