#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "di/command_binder.h"
#include "di/injection_binder.h"
#include "engine/assets/resources.h"
#include "engine/random/random.h"
#include "engine/scene/world.h"
#include "engine/storage/disk_file_system.h"
#include "engine/storage/key_value_store.h"
#include "levels/level_based_configs.h"
#include "support/headless_engine.h"
#include "support/log_capture.h"
#include "support/temp_data_folder.h"

namespace levels_test {

// A headless world and a context with the level module's services over a resources folder of
// the test's own areas, a key-value store in a temporary folder and a configuration object the
// test fills.
class LevelStage : public testing::Test {
 protected:
  LevelStage();
  ~LevelStage() override;

  // An area template "Levels/Generated/<id>" whose TemplateArea carries `areaId`.
  void PlantArea(std::string_view id, std::string_view areaId);
  void PlantArea(std::string_view id) { PlantArea(id, id); }
  // Fills the configuration from JSON texts as the configs module would.
  void Configure(std::string_view levelsOrder, std::string_view levelConfigs,
                 std::string_view names = R"(["Mila", "Oskar", "Juno"])",
                 std::string_view levelSettings = R"({"LevelLoadingDelay": 0.5})");

  template <typename T>
  [[nodiscard]] std::shared_ptr<T> Get() {
    return injection.GetInstance<T>();
  }

  support::LogCapture log;
  support::HeadlessEngine headless;
  support::TempDataFolder folder;
  engine::DiskFileSystem files;
  engine::Resources resources{files, folder.At("Resources")};
  engine::KeyValueStore store{files, folder.Path()};
  engine::RandomStreams random{7};
  engine::World world{headless.engine};
  corvane::InjectionBinder injection;
  corvane::CommandBinder commands{injection};
  std::shared_ptr<twindle::LevelBasedConfigs> configs =
      std::make_shared<twindle::LevelBasedConfigs>();
};

}  // namespace levels_test
