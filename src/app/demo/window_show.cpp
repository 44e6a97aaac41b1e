/*
 * Opens a single window, chosen by name, on a small container made for it. Start looks the name
 * up, binds what the windows ask for, with simple replacements for the level provider and the coin
 * counter, and then has the UI builder create the window. An unknown name or absent resources ends
 * the run with an error instead. The container lives in context until the component goes, and
 * OnDestroy first detaches it from the world.
 */
#include "app/demo/window_show.h"

#include <functional>
#include <string_view>

#include "app/demo/demo_environment.h"
#include "core/component_injection.h"
#include "di/command_binder.h"
#include "di/injectable.h"
#include "di/injection_binder.h"
#include "di/injector.h"
#include "engine/assets/resources.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/world.h"
#include "levels/coins_in_level_counter.h"
#include "levels/game_window.h"
#include "levels/home_window.h"
#include "levels/level_completed_window.h"
#include "levels/level_failed_window.h"
#include "levels/level_flow_signals.h"
#include "levels/level_provider.h"
#include "sound/game_sounds.h"
#include "ui/ui_builder.h"
#include "ui/ui_installer.h"

namespace twindle {

namespace {

// The first level, as a new player sees it.
class FirstLevelProvider final : public ILevelProvider {
 public:
  [[nodiscard]] int CurrentLevelNumber() const override { return level.LevelNumber; }
  [[nodiscard]] bool HasCurrentLevel() const override { return true; }
  [[nodiscard]] const Level& CurrentLevel() const override { return level; }
  // Both moves do nothing, so whatever a window's buttons ask for, the current level stays the
  // same.
  void MoveToNext() override {}
  void MoveTo(int /*levelNumber*/) override {}
  // Any number is accepted and gives a level with default values apart from that number.
  [[nodiscard]] Level GetLevelByNumber(int levelNumber) override {
    return Level{.LevelNumber = levelNumber};
  }

 private:
  Level level;
};

struct Shown {
  std::string_view name;
  std::function<void(corvane::UiBuilder&)> open;
};

template <corvane::WindowClass T>
Shown Window() {
  // The name is the window class's own kName, so the lookup and the created type can not drift
  // apart. The lambda captures nothing and is run only when the window is opened.
  return {T::kName, [](corvane::UiBuilder& builder) { builder.CreateWindow<T>(); }};
}

const Shown* FindShown(std::string_view name) {
  // Built on the first call and kept for the rest of the run, so the returned pointer stays valid.
  // A window has to be listed here to be shown.
  static const Shown kShown[] = {Window<HomeWindow>(), Window<GameWindow>(),
                                 Window<LevelCompletedWindow>(), Window<LevelFailedWindow>()};
  for (const Shown& shown : kShown) {
    // The match is exact, case included.
    if (shown.name == name) return &shown;
  }
  return nullptr;
}

}  // namespace

// Member order matters: commands is built on injection, so it comes second and is destroyed first.
struct WindowShow::Context {
  corvane::InjectionBinder injection;
  corvane::CommandBinder commands{injection};
};

WindowShow::WindowShow() = default;
// Context is complete only in this file, and destroying the unique_ptr to it needs the full type.
WindowShow::~WindowShow() = default;

void WindowShow::Start() {
  DemoEnvironment& environment = DemoEnvironment::Of(GetWorld());
  const Shown* shown = FindShown(environment.windowName);
  if (shown == nullptr || environment.resources == nullptr) {
    engine::log::Error("<color=red>There is no window {}</color>", environment.windowName);
    // Without a window there is nothing to draw, so the run is asked to end rather than go on with
    // an empty scene.
    GetWorld().GetEngine().RequestQuit();
    return;
  }
  context = std::make_unique<Context>();
  corvane::InjectionBinder& injection = context->injection;
  injection.Bind<engine::World>().ToValue(GetWorld());
  injection.Bind<engine::Resources>().ToValue(*environment.resources);
  // Singletons, so the window and whatever else asks share one instance of the provider, the
  // counter and each level signal.
  injection.Bind<ILevelProvider>().To<FirstLevelProvider>().ToSingleton();
  injection.Bind<ICoinsInLevelCounter>().To<NoCoinsInLevelCounter>().ToSingleton();
  injection.Bind<corvane::GameSounds>().ToSingleton();
  injection.Bind<LevelStarted>().ToSingleton();
  injection.Bind<LevelEnded>().ToSingleton();
  injection.Bind<LevelCompleted>().ToSingleton();
  injection.Bind<LevelFailed>().ToSingleton();
  corvane::UiInstaller installer;
  installer.ExecuteAfterBind(injection, context->commands);
  // As the application context does: the window is filled before it wakes.
  corvane::InjectCreatedComponents(GetWorld(), injection.GetInjector());
  // Last of all: the bindings and the injection of new components must be in place, or the window
  // would wake without its dependencies.
  shown->open(*injection.GetInstance<corvane::UiBuilder>());
  engine::log::Info("Showing <color=green>{}</color>", shown->name);
}

void WindowShow::OnDestroy() {
  // No context means that Start set up no injection, so there is no hook of this component's to
  // clear.
  if (context != nullptr) GetWorld().SetComponentCreatedHook({});
}

}  // namespace twindle
