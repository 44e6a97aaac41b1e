/*
 * Runs the whole start-up in an application harness, from the first scene to the game with its
 * splash gone. Open builds the harness with the game's flow, core, configs and saves modules plus
 * a probe, then asks for a scene; nothing moves on until the tests run frames. The probe and its
 * signal handler write to a shared journal, noting whether the game scene was there at that
 * moment. Tests then compare loaded scenes, log lines and the journal at chosen frames.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "configs/configs_module_installer.h"
#include "configs/resources_configs.h"
#include "core/app_root.h"
#include "core/core_installer.h"
#include "di/command_binder.h"
#include "di/injection_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_components.h"
#include "flow/flow_components.h"
#include "flow/flow_signals.h"
#include "flow/game_flow_installer.h"
#include "game/game_components.h"
#include "levels/level_services.h"
#include "saves/saves_installer.h"
#include "support/app/app_harness.h"
#include "support/app/test_installer.h"
#include "support/log_capture.h"
#include "ui/ui_module_components.h"

namespace {

using support::Journal;

// Keeps the world's own order, which the tests compare too.
std::vector<std::string> LoadedSceneNames(engine::World& world) {
  std::vector<std::string> names;
  for (const engine::Scene* scene : world.LoadedScenes())
    names.push_back(scene->Name());
  return names;
}

// Core and flow as the game registers them, and a probe module that notes what it sees.
class StartUpTest : public testing::Test {
 protected:
  StartUpTest() {
    twindle::RegisterFlowComponents();
    // The game scene holds the interface root, the level parent and the game's views.
    engine::ui::RegisterUiComponents();
    corvane::RegisterUiModuleComponents();
    twindle::RegisterLevelComponents();
    twindle::RegisterGameComponents();
  }

  void Open(std::string_view firstScene) {
    // The harness receives a function that builds the installers, not the list itself. Their order
    // here is not the order of the modules: the log line checked below puts core and configs ahead
    // of the flow and the probe.
    harness = std::make_unique<support::AppHarness>(corvane::BuildType::Release, [this] {
      corvane::ModuleInstallerList installers;
      installers.push_back(std::make_unique<twindle::GameFlowInstaller>());
      installers.push_back(std::make_unique<support::TestInstaller>(Probe(), journal));
      installers.push_back(std::make_unique<corvane::CoreInstaller>());
      // The start-up sequence fetches and applies the configuration, and reads and applies the
      // save.
      installers.push_back(
          std::make_unique<corvane::ConfigsModuleInstaller>(corvane::ConfigServiceProviders{
              [] { return std::make_unique<corvane::ResourcesConfigs>(); }}));
      installers.push_back(std::make_unique<corvane::SavesInstaller>());
      return installers;
    });
    // Only starts the load. The caller must run frames before the scene is there, and can still
    // change the world or the clock before the first one.
    harness->Scenes().LoadSceneAsync(firstScene);
  }

  support::TestModuleDef Probe() {
    return {.name = "Probe",
            .hasInitializer = true,
            .onBind =
                [this](corvane::InjectionBinder& injection, corvane::CommandBinder&) {
                  // The signal must already be bound when the probe binds, which holds because the
                  // flow module comes before it in priority. Signal and connection are kept in the
                  // fixture so that they outlast this lambda.
                  gameSceneLoaded = injection.GetInstance<twindle::GameSceneLoaded>();
                  connection = gameSceneLoaded->Connect([this] { Note("game scene loaded"); });
                },
            .onPrepare = [this] { Note("prepare"); }};
  }

  void Note(const std::string& what) {
    // Asks only whether the world has the scene, not whether it has finished loading. It needs the
    // harness, so it can run only after Open has made it.
    const bool game = harness->World().GetScene("Game") != nullptr;
    journal->push_back(what + (game ? " with game" : " without game"));
  }

  // Null when the loader scene is absent or has no root of that name. A hidden splash is still
  // found, so tests can check that it is inactive. The scene owns the object.
  [[nodiscard]] engine::Object* SplashScreen() const {
    engine::Scene* loader = harness->World().GetScene("Loader");
    if (loader == nullptr) return nullptr;
    for (const auto& root : loader->Roots()) {
      if (root->Name() == "Splash Screen") return root.get();
    }
    return nullptr;
  }

  support::LogCapture log;
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  std::unique_ptr<support::AppHarness> harness;
  std::shared_ptr<twindle::GameSceneLoaded> gameSceneLoaded;
  // Declared after the signal and the harness, so it is destroyed before either.
  corvane::SignalConnection connection;
};

TEST_F(StartUpTest, SplashOpensTheLoaderWhichStartsTheGameAndRemovesTheSplash) {
  Open("Splash");
  // Early enough to catch both scenes: the loader has come in, and the splash scene is not yet
  // unloaded.
  harness->RunFrames(3);
  EXPECT_EQ(LoadedSceneNames(harness->World()), (std::vector<std::string>{"Splash", "Loader"}));
  ASSERT_NE(SplashScreen(), nullptr);
  EXPECT_TRUE(SplashScreen()->IsActiveSelf());

  // The game is in, but the splash stays its second (the loader's splash asks for that).
  harness->RunFrames(30);
  EXPECT_EQ(LoadedSceneNames(harness->World()), (std::vector<std::string>{"Loader", "Game"}));
  EXPECT_EQ(harness->World().ActiveScene()->Name(), "Game");
  EXPECT_TRUE(SplashScreen()->IsActiveSelf());
  EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "Splash removed: the game has started"));

  // Frame 68 in all. The splash's second is 60 frames, so it is still up at frame 33 and has gone
  // by now.
  harness->RunFrames(35);
  EXPECT_FALSE(SplashScreen()->IsActiveSelf());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Splash removed: the game has started"));
  EXPECT_TRUE(corvane::AppRoot::Inited(harness->World()));
  EXPECT_NE(harness->World().FindObjectOfType<corvane::AppRoot>(), nullptr);
  // Modules are prepared before the game scene loads; it announces itself once.
  EXPECT_EQ(*journal, (Journal{"initializer Probe", "bind Probe", "inject Probe", "prepare Probe",
                               "prepare without game", "game scene loaded with game"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                           "<color=green>Active modules ordered by priority: Corvane.Core, "
                           "Corvane.Configs, Game.Flow, Probe, Corvane.Saves</color>"));
  EXPECT_TRUE(harness->StartFailure().empty());
}

// A stopped game clock (a pause, say) must not hold the start: its waits are the engine's.
TEST_F(StartUpTest, StartEndsWithTheGameClockStopped) {
  Open("Splash");
  // Set once Open has made the engine but before any frame, so the whole start runs with game time
  // at zero. The frame counts match those of the normal start.
  harness->headless.engine.SetTimeScale(0.0);
  harness->RunFrames(33);
  EXPECT_EQ(LoadedSceneNames(harness->World()), (std::vector<std::string>{"Loader", "Game"}));
  ASSERT_NE(SplashScreen(), nullptr);
  EXPECT_TRUE(SplashScreen()->IsActiveSelf());

  harness->RunFrames(35);
  EXPECT_FALSE(SplashScreen()->IsActiveSelf());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Splash removed: the game has started"));
  EXPECT_EQ(journal->back(), "game scene loaded with game");
}

TEST_F(StartUpTest, GameOpenedBeforeTheRootSendsTheStartBackToTheSplash) {
  Open("Game");
  // The first frame only notices that the root is missing and logs it; by the second, the splash
  // scene has replaced the game. From there the usual start runs and loads the game again.
  harness->RunFrames(1);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Warning, "AppRoot has not initialized yet, loading Splash"));
  harness->RunFrames(1);
  EXPECT_EQ(LoadedSceneNames(harness->World()), (std::vector<std::string>{"Splash"}));
  harness->RunFrames(60);
  EXPECT_EQ(LoadedSceneNames(harness->World()), (std::vector<std::string>{"Loader", "Game"}));
  EXPECT_EQ(journal->back(), "game scene loaded with game");
}

TEST_F(StartUpTest, OtherScenesAreUnloadedBeforeTheGameLoads) {
  Open("Splash");
  // Added before any frame runs, so the scene is present throughout the start until the switch
  // clears it.
  harness->World().CreateScene("Leftover");
  engine::World& world = harness->World();
  // Frame by frame: in the first frame that has the game scene, the leftover is gone already.
  for (int frame = 0; frame < 60 && world.GetScene("Game") == nullptr; ++frame) {
    harness->RunFrames(1);
  }
  // The loop also ends after 60 frames without the game, so this tells a start that never arrived
  // from one that did.
  ASSERT_NE(world.GetScene("Game"), nullptr);
  EXPECT_EQ(world.GetScene("Leftover"), nullptr);
  EXPECT_EQ(LoadedSceneNames(world), (std::vector<std::string>{"Loader", "Game"}));
}

}  // namespace
