#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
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
#include "flow/flow_components.h"
#include "flow/simple_splash.h"
#include "flow/splash.h"
#include "flow/splash_commands.h"
#include "flow/switch_scene_command.h"
#include "flow/wait_frame_command.h"
#include "support/case_name.h"
#include "support/headless_engine.h"
#include "support/log_capture.h"

namespace {

using Journal = std::vector<std::string>;

class Go final : public corvane::Signal<> {};

// Runs after the command under test, when its sequence goes on.
class AfterCommand final : public corvane::Command {
 public:
  void Inject(corvane::Injector& injector) override { journal = injector.Get<Journal>(); }
  void Execute() override { journal->push_back("after"); }

 private:
  std::shared_ptr<Journal> journal;
};

// What a flow command works with, outliving its context: the engine, a world with a routine
// runner, and the game's scene files.
struct Stage {
  Stage() {
    engine::RegisterEngineComponents();
    twindle::RegisterFlowComponents();
    world.KeepAcrossScenes(runner.GetObject());
  }

  support::HeadlessEngine headless;
  engine::World world{headless.engine};
  engine::Scene& scene = world.CreateScene("Scene");
  corvane::RoutineRunnerView& runner =
      world.CreateObject("Runner").AddComponent<corvane::RoutineRunnerView>();
  const std::filesystem::path assets = std::getenv("TWINDLE_ASSETS_DIR");
  engine::DiskFileSystem files;
  engine::Resources resources{files, assets / "Resources"};
  engine::SceneManager scenes{world, resources.Templates(), files, assets / "Scenes"};
  engine::SceneManager noScenes{world, resources.Templates(), files,
                                std::filesystem::temp_directory_path() / "twindle-no-scenes"};
};

// The context a command is injected from; the test drops it while the command is held.
struct Context {
  corvane::InjectionBinder injection;
  corvane::CommandBinder commands{injection};
};

struct RetainedCase {
  const char* name;
  // Appends the command under test, and what it needs before it.
  void (*bind)(corvane::CommandBinding& binding);
  // Sets the stage before the dispatch; may be null.
  void (*prepare)(Stage& stage);
  // Frames until the command's callback has surely come.
  std::int64_t frames;
  bool scenesExist = true;

  friend void PrintTo(const RetainedCase& retained, std::ostream* out) { *out << retained.name; }
};

class RetainedCommandTest : public testing::TestWithParam<RetainedCase> {
 protected:
  void BindServices(corvane::InjectionBinder& injection) {
    injection.Bind<Journal>().ToValue(journal);
    injection.Bind<engine::World>().ToValue(stage.world);
    injection.Bind<engine::SceneManager>().ToValue(GetParam().scenesExist ? stage.scenes
                                                                          : stage.noScenes);
    injection.Bind<corvane::IRoutineProvider>().ToValue(
        static_cast<corvane::IRoutineProvider&>(stage.runner));
    injection.Bind<twindle::ISplash>().To<twindle::Splash>().ToSingleton();
  }

  support::LogCapture log;
  Stage stage;
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

// Every command that retains its sequence hands a callback to something that outlives the
// command: when the context goes first, that callback must neither touch the freed command nor
// continue its sequence (ASan sees the first).
TEST_P(RetainedCommandTest, CallbackAfterItsContextIsGoneTouchesNothing) {
  const RetainedCase& retained = GetParam();
  if (retained.prepare != nullptr) retained.prepare(stage);
  auto context = std::make_unique<Context>();
  BindServices(context->injection);
  corvane::CommandBinding binding = context->commands.Bind<Go>();
  retained.bind(binding);
  binding.To<AfterCommand>().InSequence();
  context->injection.GetInstance<Go>()->Dispatch();
  ASSERT_EQ(context->commands.HeldRunCount(), 1u);
  ASSERT_GT(stage.world.Routines().RunningCount(), 0u) << "the callback is pending";

  context.reset();
  stage.headless.RunFrames(retained.frames);

  EXPECT_EQ(stage.world.Routines().RunningCount(), 0u) << "the callback has come";
  EXPECT_TRUE(journal->empty()) << "the sequence went on";
  EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "Splash removed: the game has started"));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, RetainedCommandTest,
    testing::Values(
        RetainedCase{"WaitFrame",
                     [](corvane::CommandBinding& b) { b.To<twindle::WaitFrameCommand>(); }, nullptr,
                     2},
        RetainedCase{"SwitchToGame",
                     [](corvane::CommandBinding& b) { b.To<twindle::SwitchToGameCommand>(); },
                     nullptr, 20},
        RetainedCase{"SwitchToASceneThatCannotLoad",
                     [](corvane::CommandBinding& b) { b.To<twindle::SwitchToGameCommand>(); },
                     nullptr, 20, false},
        RetainedCase{"UnloadGameScene",
                     [](corvane::CommandBinding& b) { b.To<twindle::UnloadGameSceneCommand>(); },
                     [](Stage& stage) { stage.world.CreateScene("Game"); }, 5},
        RetainedCase{
            "RemoveSplash",
            [](corvane::CommandBinding& b) {
              b.To<twindle::InitSplashCommand>().To<twindle::RemoveSplashCommand>();
            },
            [](Stage& stage) {
              auto& view =
                  stage.world.CreateObject("Splash Screen").AddComponent<twindle::SimpleSplash>();
              view.minimumShownSeconds = 1.0;
            },
            70}),
    support::CaseName());

}  // namespace
