#include "app/application.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <random>
#include <string_view>

#include <fmt/core.h>

#include "app/backend.h"
#include "app/bot/autoplay_installer.h"
#include "app/bot/autoplay_session.h"
#include "app/bot/error_line_counter.h"
#include "app/demo/demo_environment.h"
#include "app/demo/demos.h"
#include "app/input_log_session.h"
#include "app/modules.h"
#include "app/state_hash.h"
#include "app/version.h"
#include "core/app_environment.h"
#include "core/core_components.h"
#include "engine/assets/asset_root.h"
#include "engine/assets/resources.h"
#include "engine/async/thread_pool.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/loop/engine_clock.h"
#include "engine/loop/frame_runner.h"
#include "engine/loop/wall_clock.h"
#include "engine/os/process_start.h"
#include "engine/os/stop_signals.h"
#include "engine/physics/physics_components.h"
#include "engine/random/random.h"
#include "engine/render/engine_components.h"
#include "engine/render/renderer.h"
#include "engine/scene/asset_error.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/data_folder_lock.h"
#include "engine/storage/disk_file_system.h"
#include "engine/storage/key_value_store.h"
#include "engine/tween/tween_components.h"
#include "engine/ui/ui_components.h"
#include "flow/flow_components.h"
#include "game/game_components.h"
#include "input/input_components.h"
#include "levels/level_services.h"
#include "levels/level_windows.h"
#include "saves/saves_components.h"
#include "ui/ui_module_components.h"
#include "util/async_tools.h"
#include "util/util_components.h"
#include "wallet/wallet_components.h"

namespace twindle {

namespace {

constexpr int kFailure = 1;
constexpr std::string_view kStartFailure = "twindle: The game could not start: ";

// SDL_VIDEODRIVER names a driver on purpose (offscreen, say): then a window is possible too.
bool HasDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

std::uint64_t FreshSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) | device();
}

// Tasks and waits reach the engine and the workers through AsyncTools while this lives.
struct AsyncToolsSession {
  AsyncToolsSession(engine::Engine& engine, engine::IExecutor& workers) {
    corvane::AsyncTools::Initialize(engine, workers);
  }
  ~AsyncToolsSession() { corvane::AsyncTools::Shutdown(); }
  AsyncToolsSession(const AsyncToolsSession&) = delete;
  AsyncToolsSession& operator=(const AsyncToolsSession&) = delete;
};

// Everything one run owns, declared in creation order: members are destroyed in reverse.
struct Runtime {
  Runtime(const BackendDef& backendDef, const std::filesystem::path& dataFolder,
          const std::filesystem::path& assetRoot, std::uint64_t seed)
      : store(files, dataFolder),
        random(seed),
        wallClock(backendDef.headless ? static_cast<engine::IWallClock&>(headlessClock)
                                      : realClock),
        engine(wallClock),
        engineClock(MakeEngineClock(backendDef.headless, wallClock)),
        resources(files, assetRoot / "Resources"),
        backend(backendDef, engine, resources),
        world(engine),
        scenes(world, resources.Templates(), files, assetRoot / "Scenes"),
        renderer(world, backend.RenderDevice()) {
    headlessClock.Follow(engine.GetTime());
    engine.SetApplicationVersion(kVersion);
    renderer.SetDrawEveryFrame(backend.DrawsEveryFrame());
  }

  static std::unique_ptr<engine::IEngineClock> MakeEngineClock(bool headless,
                                                               const engine::IWallClock& clock) {
    if (headless) return std::make_unique<engine::VirtualEngineClock>();
    return std::make_unique<engine::RealEngineClock>(clock);
  }

  engine::DiskFileSystem files;
  engine::KeyValueStore store;
  engine::RandomStreams random;
  engine::ThreadPool workers;
  engine::SystemWallClock realClock;
  engine::HeadlessWallClock headlessClock{std::chrono::system_clock::now()};
  engine::IWallClock& wallClock;
  engine::Engine engine;
  AsyncToolsSession asyncTools{engine, workers};
  std::unique_ptr<engine::IEngineClock> engineClock;
  engine::Resources resources;
  Backend backend;
  engine::World world;
  engine::SceneManager scenes;
  engine::Renderer renderer;
};

// The command line's, else the environment's; none leaves the setting's.
std::optional<std::string> RemoteConfigUrl(const LaunchOptions& options) {
  if (options.configUrl) return options.configUrl;
  const char* variable = std::getenv("TWINDLE_REMOTE_CONFIG_URL");
  if (variable != nullptr && *variable != '\0') return std::string(variable);
  return std::nullopt;
}

// The application root finds all of this when the first scenes open.
void ProvideAppSetup(Runtime& runtime, const std::filesystem::path& dataFolder,
                     const LaunchOptions& options, std::shared_ptr<AutoplaySession> autoplay,
                     std::string& startFailure) {
  corvane::AppEnvironment::Of(runtime.world)
      .Provide({.buildType = options.buildType,
                .createInstallers =
                    [saveSoak = options.saveSoak, configUrl = RemoteConfigUrl(options),
                     autoplay = std::move(autoplay)] {
                      corvane::ModuleInstallerList installers =
                          CreateModuleInstallers(saveSoak, configUrl);
                      if (autoplay)
                        installers.push_back(std::make_unique<AutoplayInstaller>(autoplay));
                      return installers;
                    },
                .engine = runtime.engine,
                .world = runtime.world,
                .scenes = runtime.scenes,
                .resources = runtime.resources,
                .store = runtime.store,
                .random = runtime.random,
                .workers = runtime.workers,
                .files = runtime.files,
                .dataFolder = dataFolder,
                .onStartFailed =
                    [&runtime, &startFailure](std::string_view reason) {
                      // The first failure is the cause; what follows from it says less.
                      if (startFailure.empty()) startFailure = reason;
                      runtime.engine.RequestQuit();
                    }});
}

// The world as the last frame left it, drawn once more and read back.
void WriteScreenshot(Runtime& runtime, const std::filesystem::path& path) {
  runtime.renderer.DrawNow();
  const std::string png = engine::EncodePng(runtime.backend.RenderDevice().ReadPixels());
  engine::WriteFileAtomically(runtime.files, path, png);
  engine::log::Info("Screenshot written to {}", path.string());
}

// A screenshot folder that cannot be made fails the run before it starts, not after.
void PrepareScreenshotFolder(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.parent_path();
  if (folder.empty()) return;
  try {
    engine::DiskFileSystem().CreateFolders(folder);
  } catch (const engine::FileSystemError& error) {
    throw std::runtime_error(
        fmt::format("Cannot write the screenshot {}: {}", path.string(), error.what()));
  }
}

// Attached while it lives.
class AttachedSink {
 public:
  explicit AttachedSink(std::shared_ptr<engine::ILogSink> sink) : sink(std::move(sink)) {
    engine::log::Attach(this->sink);
  }
  ~AttachedSink() { engine::log::Detach(sink); }
  AttachedSink(const AttachedSink&) = delete;
  AttachedSink& operator=(const AttachedSink&) = delete;

 private:
  std::shared_ptr<engine::ILogSink> sink;
};

// An autoplay run went well when the bot played every level and nothing logged an error.
int AutoplayExitCode(const AutoplaySession& autoplay, std::int64_t levels,
                     const ErrorLineCounter& errors) {
  int exitCode = 0;
  if (!autoplay.PlayedThrough()) {
    std::cerr << fmt::format("twindle: autoplay ended {} of {} levels", autoplay.LevelsReported(),
                             levels)
              << '\n';
    exitCode = kFailure;
  }
  if (errors.Count() > 0) {
    std::cerr << fmt::format("twindle: autoplay logged {} error lines (see twindle.log)",
                             errors.Count())
              << '\n';
    exitCode = kFailure;
  }
  return exitCode;
}

}  // namespace

Application::Application(LaunchOptions options)
    : options(std::move(options)), processStart(engine::ProcessStartTime()) {}

int Application::Run() {
  // A replay plays what was recorded, never live input.
  if (options.replayInput) options.headless = true;
  if (!options.headless && !HasDisplay()) {
    options.headless = true;
    // The bot ends its run itself.
    if (!options.frames && !options.autoplay) {
      options.frames = kDemoFrames;
      std::cerr << fmt::format(
                       "twindle: no display found, running headless for {} s of game time",
                       kDemoFrames / static_cast<std::int64_t>(engine::Engine::kDefaultFrameRate))
                << std::endl;
    }
  }
  std::filesystem::path dataFolder;
  std::filesystem::path assetRoot;
  std::optional<engine::DataFolderLock> dataFolderLock;
  try {
    assetRoot = engine::ResolveAssetRoot(options.assetsDir);
    dataFolder = engine::ResolveDataFolder(options.dataDir);
    engine::PrepareDataFolder(dataFolder);
    dataFolderLock.emplace(dataFolder);
    engine::log::Configure({.filePath = dataFolder / "twindle.log"});
    if (options.screenshot) PrepareScreenshotFolder(*options.screenshot);
  } catch (const std::exception& error) {
    std::cerr << "twindle: " << error.what() << '\n';
    return kFailure;
  }
  const int exitCode = RunPrepared(dataFolder, assetRoot);
  engine::log::Flush();
  return exitCode;
}

int Application::RunPrepared(const std::filesystem::path& dataFolder,
                             const std::filesystem::path& assetRoot) {
  const auto errorLines = std::make_shared<ErrorLineCounter>();
  std::optional<AttachedSink> errorLinesAttached;
  if (options.autoplay) errorLinesAttached.emplace(errorLines);
  std::optional<InputLogSession> inputLog;
  try {
    inputLog.emplace(options);
  } catch (const std::exception& error) {
    engine::log::Error("{}", error.what());
    std::cerr << "twindle: " << error.what() << '\n';
    return kFailure;
  }
  // The command line lets only known demos through.
  const Demo* demo = options.demo ? FindDemo(*options.demo) : nullptr;
  if (options.demo && demo == nullptr) {
    std::cerr << "twindle: There is no demo " << *options.demo << '\n';
    return kFailure;
  }
  // A demo without --seed plays its own seed, so that its runs repeat.
  const std::uint64_t seed =
      options.seed ? *options.seed : (demo != nullptr ? kDemoSeed : FreshSeed());
  engine::log::Info(
      "Twindle {} starting: {}, {} build, {} modules, seed <color=yellow>{}</color>, data in {}, "
      "assets in {}",
      kVersion, options.headless ? "headless" : "real time", kBuildName,
      corvane::BuildTypeName(options.buildType), seed, dataFolder.string(), assetRoot.string());
  engine::RegisterEngineComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterTweenComponents();
  engine::ui::RegisterUiComponents();
  corvane::RegisterCoreComponents();
  corvane::RegisterUtilComponents();
  corvane::RegisterUiModuleComponents();
  RegisterFlowComponents();
  RegisterGameComponents();
  corvane::RegisterSavesComponents();
  corvane::RegisterWalletComponents();
  RegisterInputComponents();
  RegisterLevelComponents();
  RegisterLevelWindows();
  if (demo != nullptr) {
    RegisterDemoComponents();
    engine::log::Info("Playing the demo <color=green>{}</color> instead of the game", demo->name);
  }
  // Declared before the runtime, whose start-up reports into it.
  std::string startFailure;
  std::optional<Runtime> started;
  try {
    started.emplace(BackendDef{.headless = options.headless,
                               .wantsScreenshot = options.screenshot.has_value(),
                               .processStart = processStart},
                    dataFolder, assetRoot, seed);
  } catch (const BackendError& error) {
    engine::log::Error("Cannot start: {}", error.what());
    std::cerr << "twindle: " << error.what()
              << (options.headless ? "\n" : " (--headless runs without a window)\n");
    return kFailure;
  } catch (const engine::AssetError& error) {
    engine::log::Error("<color=red>The game could not start: {}</color>", error.what());
    std::cerr << kStartFailure << error.what() << '\n';
    return kFailure;
  }
  Runtime& runtime = *started;
  InputLogSession::Recording recording = inputLog->Start(runtime.engine, runtime.engineClock, seed);
  // The level report runs with the bot, and in a replay, which prints what its recording printed.
  std::shared_ptr<AutoplaySession> autoplay;
  if (demo == nullptr && (options.autoplay || options.replayInput)) {
    autoplay = std::make_shared<AutoplaySession>(runtime.world, runtime.random, std::cout,
                                                 AutoplayDef{.levels = options.autoplay,
                                                             .mistakes = options.mistakes,
                                                             .stateHash = options.stateHash});
  }
  if (demo != nullptr) {
    // A demo is a scene of its own: no splash, no modules, no game.
    DemoEnvironment& environment = DemoEnvironment::Of(runtime.world);
    environment.random = runtime.random;
    environment.resources = &runtime.resources;
    // The window show draws its window over the first area.
    environment.areaId = options.showArea.value_or(options.showWindow ? "Area_1" : "");
    environment.figureName = options.showFigure.value_or("");
    environment.windowName = options.showWindow.value_or("");
  } else {
    ProvideAppSetup(runtime, dataFolder, options, autoplay, startFailure);
  }
  // Without its first scene the game has nothing to show: end the run with a failure.
  runtime.scenes.LoadSceneAsync(demo != nullptr ? demo->scene : kFirstScene)
      ->OnCompleted([&startFailure, &runtime](const engine::SceneOperation& operation) {
        if (operation.Succeeded()) return;
        startFailure = fmt::format("Scene {} could not be loaded: {}", operation.SceneName(),
                                   operation.Error());
        runtime.engine.RequestQuit();
      });

  // Ctrl+C ends the run after the frame, and wakes a headless wait on outside work at once.
  std::optional<engine::StopSignals> stopSignals(std::in_place,
                                                 [&runtime] { runtime.engine.MainQueue().Wake(); });
  engine::FrameRunner runner(
      runtime.engine, *runtime.engineClock,
      {.pacing = options.headless ? engine::FramePacing::None : engine::FramePacing::TargetRate,
       .waitOnOutsideWork = options.headless,
       .maxFrames = options.frames,
       .stopRequested = &stopSignals->Requested()});
  const std::int64_t frames = runner.Run();
  stopSignals.reset();
  if (autoplay) autoplay->End();

  if (options.frames) {
    std::cout << fmt::format("frames {}, game time {:.3f} s", frames, runtime.engine.GetTime().time)
              << std::endl;
  }
  // The state as the last frame left it, before the screenshot's extra draw.
  if (options.stateHash && startFailure.empty()) {
    std::cout << StateHashLine(StateHash(runtime.world)) << std::endl;
  }
  if (!startFailure.empty()) std::cerr << kStartFailure << startFailure << '\n';
  int exitCode = startFailure.empty() ? 0 : kFailure;
  if (!recording.Finish()) {
    std::cerr << "twindle: Cannot write the input log " << options.recordInput->string() << '\n';
    exitCode = kFailure;
  }
  if (options.screenshot && exitCode == 0) {
    try {
      WriteScreenshot(runtime, *options.screenshot);
    } catch (const std::exception& error) {
      std::cerr << "twindle: Cannot write the screenshot " << options.screenshot->string() << ": "
                << error.what() << '\n';
      exitCode = kFailure;
    }
  }
  // A save asked for or being written is finished (for a bounded time) while workers still run.
  corvane::AppEnvironment::Of(runtime.world).RunExitSteps();
  // Workers may still post to the engine: stop them before anything they reach goes away. Tasks
  // waiting on them end as cancelled rather than waiting.
  corvane::AsyncTools::Shutdown();
  runtime.workers.Shutdown();
  // After the exit steps, whose errors count too.
  if (options.autoplay && autoplay &&
      AutoplayExitCode(*autoplay, *options.autoplay, *errorLines) != 0) {
    exitCode = kFailure;
  }
  engine::log::Info("Twindle stopped after {} frames", frames);
  return exitCode;
}

}  // namespace twindle
