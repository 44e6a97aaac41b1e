// The level number and the user's name as the "LevelSave" and "User" components of the real save
// module: a new player's start, the number after moving on, and the next run resuming there.

#include "levels/level_save.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/core_installer.h"
#include "core/start_app.h"
#include "core/start_modules_command.h"
#include "di/command_binder.h"
#include "engine/assets/resources.h"
#include "engine/physics/physics_components.h"
#include "engine/render/engine_components.h"
#include "engine/storage/disk_file_system.h"
#include "engine/tween/tween_components.h"
#include "flow/flow_components.h"
#include "game/game_components.h"
#include "levels/level_based_configs.h"
#include "levels/level_provider.h"
#include "levels/level_services.h"
#include "levels/user_data_provider.h"
#include "levels/user_save.h"
#include "saves/save_commands.h"
#include "saves/save_encryption_settings.h"
#include "saves/save_packer.h"
#include "saves/saves_installer.h"
#include "support/app/app_harness.h"
#include "support/app/test_installer.h"
#include "support/game_assets.h"
#include "support/game_save_packer.h"
#include "support/log_capture.h"
#include "support/text_file.h"

namespace {

using Json = nlohmann::ordered_json;

// Keys are file names without the extension: "names" reads Resources/Configs/names.json from the
// game's own assets, so an edit to a shipped config can change what these tests see.
std::string ShippedConfig(std::string_view key) {
  return support::ReadTextFile(support::GameAssetsFolder() / "Resources" / "Configs" /
                               (std::string(key) + ".json"));
}

// The shipped level entries, as the configs module reads the "level_" family: one array.
std::string ShippedLevelConfigs() {
  // Each file holds an array of its own. The entries are pushed one by one because pushing a
  // parsed file whole would nest its array inside the result instead of extending it.
  Json all = Json::array();
  for (const char* key : {"level_tutorial", "level_main_1"}) {
    for (auto& level : Json::parse(ShippedConfig(key)))
      all.push_back(level);
  }
  return all.dump();
}

// The core and save modules and the level services as the level module binds them, with the
// shipped configuration and areas; the start-up sequence is that of the save steps alone.
class LevelsApp {
 public:
  // The installer lambda captures `this`, and the Bind it leads to writes `binder`. That member is
  // declared after `harness`, so its null initialiser runs once the harness is constructed; the
  // pointer holds only because the modules bind later than that.
  LevelsApp()
      : harness(corvane::BuildType::Release, [this] {
          auto types = std::make_shared<corvane::SaveComponentTypes>();
          types->Add<twindle::LevelSave>();
          types->Add<twindle::UserSave>();
          corvane::ModuleInstallerList installers;
          installers.push_back(std::make_unique<corvane::CoreInstaller>());
          installers.push_back(std::make_unique<corvane::SavesInstaller>(types));
          // Stands in for the level module: onBind hands over to Bind below, and onPrepare asks
          // for both providers only to have them created, hence the discarded results.
          installers.push_back(std::make_unique<support::TestInstaller>(
              support::TestModuleDef{
                  .name = "Levels",
                  .hasInitializer = true,
                  .onBind = [this](corvane::InjectionBinder& injection,
                                   corvane::CommandBinder& commands) { Bind(injection, commands); },
                  // As the level module's initializer: the owners exist before the save applies.
                  .onPrepare =
                      [this] {
                        (void)binder->GetInstance<twindle::ILevelProvider>();
                        (void)binder->GetInstance<twindle::IUserDataProvider>();
                      }},
              std::make_shared<support::Journal>()));
          return installers;
        }) {
    // The component types are registered here, before Start adds the root, so that they are known
    // by the time an area template is read.
    engine::RegisterEngineComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterTweenComponents();
    twindle::RegisterFlowComponents();
    twindle::RegisterGameComponents();
  }

  // One frame is all the start-up gets: the tests read the loaded values straight after this call.
  // Get needs it too, since `binder` is null until the modules have bound.
  void Start() {
    harness.AddRoot();
    harness.RunFrames(1);
  }

  // The order matters. The first frame lets the changes made by the test turn into save work,
  // RunAll runs the jobs queued for the workers, and the second frame gives the main loop a turn
  // after them. Reading the disk earlier could miss the write.
  void FinishSave() {
    harness.RunFrames(1);
    harness.headless.workers.RunAll();
    harness.RunFrames(1);
  }

  template <typename T>
  [[nodiscard]] std::shared_ptr<T> Get() {
    return binder->GetInstance<T>();
  }

  // Must come before Start, whose sequence loads the save. The document goes through the same
  // packer that SaveOnDisk unpacks with, so a test can take a save, edit it and put it back.
  void PlantSave(const Json& json) const {
    // The view is built with an explicit size because packed bytes may contain zeros, at which a
    // plain C string would end.
    const corvane::SaveBytes bytes = support::GameSavePacker().Pack(json);
    harness.data.Plant("save.dat",
                       std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }

  // A missing file gives nullopt, which lets a test stop at its has_value check instead of failing
  // inside the reading or unpacking.
  [[nodiscard]] std::optional<Json> SaveOnDisk() const {
    const std::filesystem::path path = harness.data.At("save.dat");
    if (!std::filesystem::exists(path)) return std::nullopt;
    const std::string raw = support::ReadTextFile(path);
    return support::GameSavePacker().Unpack(
        std::span(reinterpret_cast<const std::byte*>(raw.data()), raw.size()));
  }

  support::AppHarness harness;

 private:
  void Bind(corvane::InjectionBinder& injection, corvane::CommandBinder& commands) {
    // Borrowed, not owned: the pointer serves Get and onPrepare for as long as the harness keeps
    // the context alive.
    binder = &injection;
    // The configs module, which fills it in the game, is not installed here.
    auto configs = std::make_shared<twindle::LevelBasedConfigs>();
    configs->LevelsOrder.AssignFromText(ShippedConfig("levels_order"));
    configs->LevelSettings.AssignFromText(ShippedConfig("levels_settings"));
    configs->LevelConfigs.AssignFromText(ShippedLevelConfigs());
    configs->Names.AssignFromText(ShippedConfig("names"));
    injection.Bind<twindle::LevelBasedConfigs>().ToValue(configs);
    twindle::BindLevelServices(injection);
    // InSequence keeps the apply step behind the modules step. Were the two swapped, the loaded
    // values would be applied before onPrepare had created the providers that take them.
    commands.Bind<corvane::StartApp>()
        .To<corvane::StartProcessingSavesCommand>()
        .To<corvane::StartModulesCommand>()
        .To<corvane::WaitAndApplySaveCommand>()
        .To<corvane::TryUnblockSavesCommand>()
        .InSequence();
  }

  corvane::InjectionBinder* binder = nullptr;
};

class LevelSaveTest : public testing::Test {
 protected:
  support::LogCapture log;
};

TEST_F(LevelSaveTest, TheLevelNumberAndTheNameSurviveARestartThroughTheSave) {
  std::optional<Json> saved;
  {
    // The inner scope destroys the first app before the second is built, so nothing but the
    // unpacked JSON passes from one run to the other.
    LevelsApp first;
    first.Start();
    const auto levels = first.Get<twindle::ILevelProvider>();
    EXPECT_EQ(levels->CurrentLevelNumber(), 1);
    EXPECT_TRUE(levels->CurrentLevel().Config->IsTutorial);
    levels->MoveToNext();
    ASSERT_TRUE(first.Get<twindle::IUserDataProvider>()->TrySetName("Ada"));
    first.FinishSave();
    saved = first.SaveOnDisk();
  }
  ASSERT_TRUE(saved.has_value());
  // Whole components are compared, so a renamed key or an extra field fails here as well as a
  // wrong value. Number 2 is the starting 1 plus one MoveToNext.
  EXPECT_EQ((*saved)["LevelSave"], Json::parse(R"({"Level": 2})"));
  EXPECT_EQ((*saved)["User"], Json::parse(R"({"Name": "Ada"})"));

  LevelsApp next;
  next.PlantSave(*saved);
  next.Start();
  const auto levels = next.Get<twindle::ILevelProvider>();
  EXPECT_EQ(levels->CurrentLevelNumber(), 2);
  // The resumed number also has to select the right entry: number 1 is the tutorial, so number 2
  // is the first of the main list.
  EXPECT_EQ(levels->CurrentLevel().Config->LevelId, "main_1");
  EXPECT_FALSE(levels->CurrentLevel().Config->IsTutorial);
  EXPECT_EQ(next.Get<twindle::IUserDataProvider>()->Name(), "Ada");
}

// A real save is taken and only its level number is replaced, 2 by 0, so the rest of the document
// stays as the app wrote it. The load has to raise 0 to 1.
TEST_F(LevelSaveTest, ASavedLevelBelowOneLoadsAsLevelOne) {
  std::optional<Json> saved;
  {
    LevelsApp first;
    first.Start();
    first.Get<twindle::ILevelProvider>()->MoveToNext();
    first.FinishSave();
    saved = first.SaveOnDisk();
  }
  ASSERT_TRUE(saved.has_value());
  (*saved)["LevelSave"]["Level"] = 0;
  LevelsApp next;
  next.PlantSave(*saved);
  next.Start();
  const auto levels = next.Get<twindle::ILevelProvider>();
  EXPECT_EQ(levels->CurrentLevelNumber(), 1);
  // The number and the level built from it are checked separately, since a corrected number beside
  // a level looked up with 0 would still be wrong.
  EXPECT_EQ(levels->CurrentLevel().LevelNumber, 1);
  EXPECT_EQ(levels->CurrentLevel().Config->LevelId, "tutorial_1");
}

}  // namespace
