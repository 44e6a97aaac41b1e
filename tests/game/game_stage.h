#pragma once

// A headless world and a context with the game module installed over a resources folder of the
// test's own settings, figures and areas: fakes for the level order (with the tries the test
// sets), the wallet (it records what was paid) and the hot keys; the real game status. A camera
// looks at the areas as the game scene's does.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "di/command_binder.h"
#include "di/injection_binder.h"
#include "engine/assets/resources.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/storage/disk_file_system.h"
#include "engine/storage/key_value_store.h"
#include "game/twindle_level.h"
#include "levels/level.h"
#include "levels/level_provider.h"
#include "support/headless_engine.h"
#include "support/log_capture.h"
#include "support/temp_data_folder.h"
#include "wallet/money.h"
#include "wallet/wallet.h"

namespace game_test {

// Level 1 of the tries the test sets.
class FakeLevelProvider final : public twindle::ILevelProvider {
 public:
  FakeLevelProvider();

  [[nodiscard]] int CurrentLevelNumber() const override { return current.LevelNumber; }
  [[nodiscard]] bool HasCurrentLevel() const override { return true; }
  [[nodiscard]] const twindle::Level& CurrentLevel() const override { return current; }
  void MoveToNext() override {}
  void MoveTo(int /*levelNumber*/) override {}
  [[nodiscard]] twindle::Level GetLevelByNumber(int /*levelNumber*/) override { return current; }

  void SetTries(int tries) { config->TriesAmount = tries; }

 private:
  std::shared_ptr<twindle::LevelConfig> config;
  twindle::Level current;
};

struct Payment {
  double amount;
  std::string currency;
  std::string info;
  bool operator==(const Payment&) const = default;
};

class RecordingWallet final : public corvane::IWallet {
 public:
  [[nodiscard]] corvane::Amount GetAmountOf(const corvane::ICurrencyType<>& type) const override;
  [[nodiscard]] std::shared_ptr<corvane::Account> GetAccount(
      const corvane::ICurrencyType<>& /*currency*/) const override {
    return nullptr;
  }
  void Add(const corvane::Money& money, std::string_view info) override;
  [[nodiscard]] bool CanSpend(const corvane::Money& /*money*/) const override { return false; }
  void Spend(const corvane::Money& /*money*/, std::string_view /*info*/) override {}
  [[nodiscard]] bool WasInitialized() const override { return true; }

  std::vector<Payment> payments;
};

class GameStage : public testing::Test {
 protected:
  explicit GameStage(std::uint64_t seed = 7);
  ~GameStage() override;

  // "Settings/AreaSettingsData" and "Settings/AnimationsSettingsData".
  void PlantSettings(std::string_view areaSettings, std::string_view animationsSettings);
  // A whole figure "Levels/Figures/<name>" of `halves` halves (two unless told), each one cube
  // whose cubes root stands at `rootOffset` from the half.
  void PlantFigure(std::string_view name, int halves = 2,
                   std::string_view rootOffset = "[0.5, 0.5, 0]");
  // An area "Levels/Generated/<id>" with a ground on the "Plane" layer and a level view of
  // `type` listing `figures` (template names); `extra` adds fields to the view.
  void PlantArea(std::string_view id, const std::vector<std::string>& figures,
                 std::string_view type = "TwindleLevel", std::string_view extra = "");
  // The game module's bindings and preparation.
  void Install();
  // A copy of the area in the world, its ground seen by ray casts.
  twindle::TwindleLevel& PlaceArea(std::string_view id);
  void RunFrames(std::int64_t count) { headless.RunFrames(count); }

  template <typename T>
  [[nodiscard]] std::shared_ptr<T> Get() {
    return injection.GetInstance<T>();
  }
  template <typename S>
  void Dispatch() {
    injection.GetInstance<S>()->Dispatch();
  }

  support::LogCapture log;
  support::HeadlessEngine headless;
  support::TempDataFolder folder;
  engine::DiskFileSystem files;
  std::shared_ptr<engine::Resources> resources =
      std::make_shared<engine::Resources>(files, folder.At("Resources"));
  engine::KeyValueStore store{files, folder.Path()};
  engine::RandomStreams random;
  engine::World world{headless.engine};
  engine::SceneManager scenes{world, resources->Templates(), files, folder.At("Scenes")};
  corvane::InjectionBinder injection;
  corvane::CommandBinder commands{injection};
  std::shared_ptr<FakeLevelProvider> levelProvider = std::make_shared<FakeLevelProvider>();
  std::shared_ptr<RecordingWallet> wallet = std::make_shared<RecordingWallet>();
  engine::Camera* camera = nullptr;
};

// The settings the tests lay out with: columns at 0.27 and 0.73, rows from 0.16 to 0.84.
inline constexpr std::string_view kAreaSettings =
    R"({"xOffset": 0.27, "yOffset": 0.16, "yMergeOffset": 0.52, "xMergeOffset": 0.36,
        "clickRadius": 1.2, "mergeReward": 10})";
inline constexpr std::string_view kAnimationsSettings =
    R"({"mergePointHeight": 1.5, "disapearTime": 0.25})";

}  // namespace game_test
