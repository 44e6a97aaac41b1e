/*
 * Runs the level installer on the flow stage and checks what it contributes: its module
 * properties, the status provider, a failing sequence that opens the game's own window, and three
 * hot keys in a debug build. The constructor swaps in a recording hot key service and a fixed user
 * before anything is prepared. Prepare then supplies the application environment and runs the
 * installer's initializer by hand, with the build type as the only thing that varies.
 */
#include "levels/level_based_installer.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/app_environment.h"
#include "engine/random/random.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/key_value_store.h"
#include "input/hot_key_debug.h"
#include "levels/game_status_provider.h"
#include "levels/level_debug_actions.h"
#include "levels/level_flow_stage.h"
#include "levels/level_windows.h"
#include "levels/user_data_provider.h"

namespace {

using engine::LogLevel;
using support::UiJournal;

// Keeps the actions in the order they are registered and notes that checking began. It reads no
// keys and runs nothing, so a test calls the actions itself.
class RecordingHotKeys final : public twindle::IHotKeyDebug {
 public:
  void RegisterAction(std::shared_ptr<twindle::DebugAction> action) override {
    actions.push_back(std::move(action));
  }
  void StartChecking() override { checking = true; }

  std::vector<std::shared_ptr<twindle::DebugAction>> actions;
  bool checking = false;
};

// A user whose name is fixed: every attempt to rename it is refused with false.
class NamedUser final : public twindle::IUserDataProvider {
 public:
  [[nodiscard]] const std::string& Name() const override { return name; }
  bool TrySetName(std::string_view /*newName*/) override { return false; }

 private:
  std::string name = "YOU";
};

class LevelBasedInstallerTest : public levels_test::LevelFlowStage {
 protected:
  // The base constructor has already run the installer's bindings when this body starts, so what
  // is bound here adds to them or replaces them.
  LevelBasedInstallerTest() : LevelFlowStage(Bindings::Installer) {
    injection.Bind<twindle::IHotKeyDebug>().ToValue(hotKeys);
    // The stage itself registers only its test windows, while the installer's sequences open the
    // game's own, such as LevelFailedWindow.
    twindle::RegisterLevelWindows();
    // The earlier binding has to go first, so that the test's user is the one the interface
    // resolves to.
    injection.Unbind<twindle::IUserDataProvider>();
    injection.Bind<twindle::IUserDataProvider>().ToValue(userData);
  }

  // Call it at most once per test and after adding listeners. The environment must be provided
  // before the initializer runs, since that is where the build type is set.
  void Prepare(corvane::BuildType buildType) {
    corvane::AppEnvironment::Of(world).Provide(corvane::AppSetup{.buildType = buildType,
                                                                 .createInstallers = {},
                                                                 .engine = headless.engine,
                                                                 .world = world,
                                                                 .scenes = scenes,
                                                                 .resources = *resources,
                                                                 .store = store,
                                                                 .random = random,
                                                                 .workers = headless.workers,
                                                                 .files = files,
                                                                 .dataFolder = folder.Path()});
    const auto initializer = twindle::LevelBasedInstaller().LogicInitializer();
    // The initializer comes straight from the installer and not from the injector, so it gets its
    // services here, before Prepare uses them.
    injection.GetInjector().InjectObject(*initializer);
    initializer->Prepare();
  }

  std::shared_ptr<RecordingHotKeys> hotKeys = std::make_shared<RecordingHotKeys>();
  std::shared_ptr<NamedUser> userData = std::make_shared<NamedUser>();
  // These members are initialized after the base class, whose world, resources, files and folder
  // they use, and before the constructor body runs.
  engine::SceneManager scenes{world, resources->Templates(), files, folder.At("Scenes")};
  engine::KeyValueStore store{files, folder.Path()};
  engine::RandomStreams random{7};
};

TEST_F(LevelBasedInstallerTest, IsASimpleModuleOfAnyBuildWithAnInitializer) {
  twindle::LevelBasedInstaller installer;
  EXPECT_EQ(installer.Name(), "Game.LevelBased");
  EXPECT_EQ(installer.GetPriority(), corvane::Priority::Simple);
  EXPECT_EQ(installer.SupportedBuildType(), corvane::BuildType::Any);
  EXPECT_NE(installer.LogicInitializer(), nullptr);
}

// The failing sequence runs to its end: the game's own failed window opens.
TEST_F(LevelBasedInstallerTest, BindsTheStatusAndTheFlowsSequences) {
  ASSERT_NE(injection.GetInstance<twindle::IGameStatusProvider>(), nullptr);
  Dispatch<twindle::LevelFailing>();
  // Both entries are written during the dispatch itself; only the window waits for the delay.
  EXPECT_EQ(*journal, (UiJournal{"LevelEnded", "status LevelFailed"}));
  // The failing delay is 0.25 s, or 15 frames at 60 a second, so 60 frames go well past it.
  headless.RunFrames(levels_test::kPastDelay);
  // A fatal assertion, because the next line indexes the list.
  ASSERT_EQ(builder->CurrentWindows().size(), 1u);
  EXPECT_EQ(builder->CurrentWindows()[0]->GetObject().Name(), "LevelFailedWindow");
  EXPECT_EQ(commands.HeldRunCount(), 0u);
}

TEST_F(LevelBasedInstallerTest, ADebugBuildPutsFailCompleteAndRestartOnHotKeys) {
  std::vector<std::string> heard;
  // Each listener writes its own word, so the final order shows that every action raises its own
  // signal and no other of the three.
  injection.GetInstance<twindle::LevelFailing>()->AddListener([&] { heard.push_back("failing"); });
  injection.GetInstance<twindle::LevelCompleting>()->AddListener(
      [&] { heard.push_back("completing"); });
  injection.GetInstance<twindle::LevelRestarting>()->AddListener(
      [&] { heard.push_back("restarting"); });
  Prepare(corvane::BuildType::Debug);
  // Stops the test on a wrong count, since the lines below index three entries. The order fail,
  // complete, restart is part of the check.
  ASSERT_EQ(hotKeys->actions.size(), 3u);
  EXPECT_NE(dynamic_cast<twindle::LevelFailAction*>(hotKeys->actions[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<twindle::LevelCompleteAction*>(hotKeys->actions[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<twindle::LevelRestartAction*>(hotKeys->actions[2].get()), nullptr);
  EXPECT_TRUE(hotKeys->checking);
  for (const auto& action : hotKeys->actions) {
    // The recorder stores actions without injecting them, so each one gets its services here
    // before it runs.
    injection.GetInjector().InjectObject(*action);
    action->Action();
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"failing", "completing", "restarting"}));
}

TEST_F(LevelBasedInstallerTest, AReleaseBuildHasNoLevelHotKeys) {
  // Both results matter: no action is registered, and the key checking is not started either.
  Prepare(corvane::BuildType::Release);
  EXPECT_TRUE(hotKeys->actions.empty());
  EXPECT_FALSE(hotKeys->checking);
}

}  // namespace
