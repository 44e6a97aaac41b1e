/*
 * Tests the flow commands by binding them in sequences to signals, dispatching, and stepping
 * frames by hand. Marker commands write into a journal shared through the injection binder, so its
 * contents show how far a sequence got and whether a command held it. The scene tests add the
 * game's real scene files and a scene manager to the same context. The last tests use services
 * directly, without a command sequence.
 */
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/routine_runner_view.h"
#include "di/command_binder.h"
#include "di/injection_binder.h"
#include "engine/assets/resources.h"
#include "engine/render/engine_components.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/storage/disk_file_system.h"
#include "engine/ui/ui_components.h"
#include "flow/flow_components.h"
#include "flow/game_started_awaiter.h"
#include "flow/signal_wrapper.h"
#include "flow/splash.h"
#include "flow/switch_scene_command.h"
#include "flow/wait_frame_command.h"
#include "game/game_components.h"
#include "levels/level_services.h"
#include "support/headless_engine.h"
#include "support/log_capture.h"
#include "ui/ui_module_components.h"

namespace {

using Journal = std::vector<std::string>;

// Two separate types, because a sequence is bound to a signal by its type and some tests need two
// sequences at once.
class Outer final : public corvane::Signal<> {};
class Inner final : public corvane::Signal<> {};

// Notes its name in the journal bound in the test's context.
template <int N>
class NoteCommand final : public corvane::Command {
 public:
  // Fetches the journal by type, so the context must have it bound before a sequence with this
  // command runs.
  void Inject(corvane::Injector& injector) override { journal = injector.Get<Journal>(); }
  void Execute() override { journal->push_back("command " + std::to_string(N)); }

 private:
  std::shared_ptr<Journal> journal;
};

class FlowCommandsTest : public testing::Test {
 protected:
  FlowCommandsTest() {
    injection.Bind<Journal>().ToValue(journal);
    injection.Bind<engine::World>().ToValue(world);
    // The cast makes the value an IRoutineProvider, the type it is bound under, rather than the
    // concrete runner.
    injection.Bind<corvane::IRoutineProvider>().ToValue(
        static_cast<corvane::IRoutineProvider&>(runner));
  }

  support::HeadlessEngine headless;
  engine::World world{headless.engine};
  engine::Scene& scene = world.CreateScene("Scene");
  corvane::RoutineRunnerView& runner =
      world.CreateObject("Runner").AddComponent<corvane::RoutineRunnerView>();
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  // Declared after the world, the runner and the journal, so both binders are destroyed before the
  // things bound in them. The command binder refers to this one and goes first.
  corvane::InjectionBinder injection;
  corvane::CommandBinder commands{injection};
};

TEST_F(FlowCommandsTest, WaitFrameReleasesOnTheNextFrameNeverInItsOwn) {
  commands.Bind<Outer>().To<twindle::WaitFrameCommand>().To<NoteCommand<1>>().InSequence();
  bool dispatched = false;
  // Dispatches from inside a frame's update, the case where a wait could wrongly end in the frame
  // that began it. The flag keeps later updates from dispatching again.
  runner.PerformOnUpdate([&] {
    if (dispatched) return;
    dispatched = true;
    injection.GetInstance<Outer>()->Dispatch();
  });
  headless.RunFrames(1);
  EXPECT_TRUE(journal->empty());
  headless.RunFrames(1);
  EXPECT_EQ(*journal, (Journal{"command 1"}));
}

TEST_F(FlowCommandsTest, SignalWrapperReturnsWhileTheWrappedSequenceIsHeld) {
  commands.Bind<Inner>()
      .To<NoteCommand<1>>()
      .To<twindle::WaitFrameCommand>()
      .To<NoteCommand<3>>()
      .InSequence();
  // The wrapper dispatches Inner and moves on: command 1 runs, Inner stops at its wait, and
  // command 2 follows at once. Command 3 comes only with the next frame.
  commands.Bind<Outer>().To<twindle::SignalWrapper<Inner>>().To<NoteCommand<2>>().InSequence();
  injection.GetInstance<Outer>()->Dispatch();
  EXPECT_EQ(*journal, (Journal{"command 1", "command 2"}));
  headless.RunFrames(1);
  EXPECT_EQ(*journal, (Journal{"command 1", "command 2", "command 3"}));
}

// The game's own scene files, loaded and unloaded by the commands that switch scenes.
class SceneCommandsTest : public FlowCommandsTest {
 protected:
  SceneCommandsTest() {
    engine::RegisterEngineComponents();
    twindle::RegisterFlowComponents();
    // The game scene holds the interface root, the level parent and the game's views.
    engine::ui::RegisterUiComponents();
    corvane::RegisterUiModuleComponents();
    twindle::RegisterLevelComponents();
    twindle::RegisterGameComponents();
    // The scene manager is a member of this class, so it can be bound only here, after the base
    // has set up the binder.
    injection.Bind<engine::SceneManager>().ToValue(scenes);
    // As the application root is: the switch unloads every other scene.
    world.KeepAcrossScenes(runner.GetObject());
  }

  // False both when the world has no such scene and when the scene is there but still loading.
  [[nodiscard]] bool GameLoaded() const {
    const engine::Scene* game = world.GetScene("Game");
    return game != nullptr && game->IsLoaded();
  }

  const std::filesystem::path assets = std::getenv("TWINDLE_ASSETS_DIR");
  // The order matters: the resources read through the file system, and the scene manager takes its
  // templates from the resources.
  engine::DiskFileSystem files;
  engine::Resources resources{files, assets / "Resources"};
  engine::SceneManager scenes{world, resources.Templates(), files, assets / "Scenes"};
};

TEST_F(SceneCommandsTest, LoadingWithoutBlockingGoesOnAtOnceAndTheUnloadHolds) {
  commands.Bind<Outer>()
      .To<twindle::StartGameSceneLoadingCommand>()
      .To<NoteCommand<1>>()
      .InSequence();
  commands.Bind<Inner>().To<twindle::UnloadGameSceneCommand>().To<NoteCommand<2>>().InSequence();
  injection.GetInstance<Outer>()->Dispatch();
  // No frame has run yet, so the loading command did not hold its sequence.
  EXPECT_EQ(*journal, (Journal{"command 1"}));
  headless.RunFrames(10);
  ASSERT_TRUE(GameLoaded());
  EXPECT_EQ(world.ActiveScene()->Name(), "Game");

  injection.GetInstance<Inner>()->Dispatch();
  // Still one entry: unloading holds command 2 until the scene has gone, unlike the loading
  // command above.
  EXPECT_EQ(*journal, (Journal{"command 1"}));
  headless.RunFrames(3);
  EXPECT_FALSE(GameLoaded());
  EXPECT_EQ(*journal, (Journal{"command 1", "command 2"}));
}

// The load is polled on the engine's clock: a stopped game clock does not hold the switch.
TEST_F(SceneCommandsTest, SwitchGoesOnOnceTheSceneIsInWithTheGameClockStopped) {
  headless.engine.SetTimeScale(0.0);
  commands.Bind<Outer>().To<twindle::SwitchToGameCommand>().To<NoteCommand<1>>().InSequence();
  injection.GetInstance<Outer>()->Dispatch();
  headless.RunFrames(20);
  ASSERT_TRUE(GameLoaded());
  EXPECT_EQ(*journal, (Journal{"command 1"}));
  // Besides going on, the sequence must have been released; a held run left behind would show
  // here.
  EXPECT_EQ(commands.HeldRunCount(), 0u);
}

TEST_F(SceneCommandsTest, SceneThatCannotLoadFailsTheHoldingSequence) {
  support::LogCapture log;
  const std::filesystem::path empty = std::filesystem::temp_directory_path();
  // Points at a folder without scene files, while the templates stay the usual ones, so only the
  // scene itself fails to load.
  engine::SceneManager nowhere(world, resources.Templates(), files, empty / "twindle-no-scenes");
  // The fixture has already bound a manager, so that binding is removed before the replacement is
  // made.
  injection.Unbind<engine::SceneManager>();
  injection.Bind<engine::SceneManager>().ToValue(nowhere);
  commands.Bind<Outer>().To<twindle::SwitchToGameCommand>().To<NoteCommand<1>>().InSequence();
  injection.GetInstance<Outer>()->Dispatch();
  headless.RunFrames(10);
  // A failed load ends the sequence: the next command never runs, and nothing stays held waiting
  // for a scene.
  EXPECT_TRUE(journal->empty());
  EXPECT_EQ(commands.HeldRunCount(), 0u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Cannot switch to the scene Game: Scenes/Game.json not found"));
}

TEST_F(FlowCommandsTest, GameStartedAwaiterQueuesUntilStartAndForgetsOnReload) {
  injection.Bind<twindle::GameStarted>().ToSingleton();
  injection.Bind<twindle::GameIsReloading>().ToSingleton();
  injection.Bind<twindle::GameStartedAwaiter>().ToSingleton();
  // Created before the signal is dispatched, so that it is there to hear the start.
  const auto awaiter = injection.GetInstance<twindle::GameStartedAwaiter>();
  awaiter->OnGameStarted([this] { journal->push_back("first"); });
  awaiter->OnGameStarted([this] { journal->push_back("second"); });
  EXPECT_TRUE(journal->empty());
  injection.GetInstance<twindle::GameStarted>()->Dispatch();
  // Once the game has started there is nothing to wait for, so the callback runs inside this call,
  // after the two queued ones have run in order.
  awaiter->OnGameStarted([this] { journal->push_back("at once"); });
  EXPECT_EQ(*journal, (Journal{"first", "second", "at once"}));

  injection.GetInstance<twindle::GameIsReloading>()->Dispatch();
  awaiter->OnGameStarted([this] { journal->push_back("after reload"); });
  // The first reload puts the awaiter back to waiting, so "after reload" is queued. This second
  // one drops the queue, and the next start therefore adds nothing to the journal.
  injection.GetInstance<twindle::GameIsReloading>()->Dispatch();
  injection.GetInstance<twindle::GameStarted>()->Dispatch();
  EXPECT_EQ(journal->back(), "at once");
  EXPECT_TRUE(awaiter->HasGameStarted());
}

TEST_F(FlowCommandsTest, SplashWithoutAViewWarnsAndStillCompletes) {
  support::LogCapture log;
  injection.Bind<twindle::ISplash>().To<twindle::Splash>().ToSingleton();
  const auto splash = injection.GetInstance<twindle::ISplash>();
  splash->Init();
  bool removed = false;
  // No frame is run afterwards: without a view the callback comes within the call, so a start-up
  // waiting on it cannot hang.
  splash->Remove([&removed] { removed = true; }, 0.9);
  EXPECT_TRUE(removed);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "No splash view in the loaded scenes; the game starts without one"));
}

}  // namespace
