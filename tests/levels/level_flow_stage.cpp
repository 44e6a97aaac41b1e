/*
 * Builds the stage for the level flow tests: window templates, settings, fakes and sequences in
 * one context, with listeners that write to a shared journal. Loading is spread over two frames:
 * the fake command notes the level and starts a routine, which raises LevelReadyToStart one frame
 * later. The constructor's order counts, because the fakes must be bound after the sequences or
 * the installer have made their own bindings.
 */
#include "levels/level_flow_stage.h"

#include <utility>

#include "di/injector.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/routine.h"
#include "levels/game_status_provider.h"
#include "levels/level_based_installer.h"
#include "levels/level_flow_sequences.h"

namespace levels_test {

namespace {

// The type serves both as the object's name and as its second component, so it has to equal a name
// registered with the component registry.
std::string WindowTemplate(std::string_view type) {
  return R"({"name": ")" + std::string(type) + R"(", "components": [
      {"type": "RectTransform", "sizeDelta": [600, 400]},
      {"type": ")" +
         std::string(type) + R"("}]})";
}

// Takes its arguments by value because the routine outlives the call that starts it; references
// could dangle after the first suspension.
engine::Routine ReadyNextFrame(std::shared_ptr<twindle::LevelReadyToStart> levelReady,
                               twindle::Level level) {
  co_await engine::NextFrame();
  levelReady->Dispatch(level);
}

}  // namespace

void TestGameWindow::Inject(corvane::Injector& injector) {
  Window::Inject(injector);
  journal = injector.Get<UiJournal>();
  // The level may end while the window is already on its way out, so the check prevents a second
  // Close.
  levelEnded = injector.Get<twindle::LevelEnded>()->Connect([this] {
    if (!IsClosing()) Close();
  });
}

FakeLevelProvider::FakeLevelProvider(std::shared_ptr<UiJournal> journal)
    : journal(std::move(journal)) {
  // MoveTo writes nothing, so the journal starts empty; only MoveToNext leaves an entry.
  MoveTo(1);
}

// The number is written after the move: going on from level 1 gives "level 2".
void FakeLevelProvider::MoveToNext() {
  MoveTo(current.LevelNumber + 1);
  journal->push_back("level " + std::to_string(current.LevelNumber));
}

void FakeLevelProvider::MoveTo(int levelNumber) {
  current = GetLevelByNumber(levelNumber);
}

// Makes a new config on each call, so two levels with the same number hold different config
// pointers.
twindle::Level FakeLevelProvider::GetLevelByNumber(int levelNumber) {
  auto config = std::make_shared<twindle::LevelConfig>();
  config->LevelId = "level_" + std::to_string(levelNumber);
  config->CharactersAmount = 3;
  return twindle::Level{levelNumber, std::move(config), nullptr};
}

void FakeLoadLevelCommand::Inject(corvane::Injector& injector) {
  level = injector.Get<twindle::Level>();
  levelReady = injector.Get<twindle::LevelReadyToStart>();
  routines = injector.Get<corvane::IRoutineProvider>();
  journal = injector.Get<UiJournal>();
}

void FakeLoadLevelCommand::Execute() {
  journal->push_back("load " + std::to_string(level->LevelNumber));
  // Dispatching the signal right here would send it before the sequence's next step has had a
  // chance to run.
  routines->StartRoutine(ReadyNextFrame(levelReady, *level));
}

LevelFlowStage::LevelFlowStage(Bindings bindings) {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Shared();
  registry.Register<TestHomeWindow>("TestHomeWindow");
  registry.Register<TestGameWindow>("TestGameWindow");
  registry.Register<TestCompletedWindow>("TestCompletedWindow");
  registry.Register<TestFailedWindow>("TestFailedWindow");
  for (const std::string_view name :
       {"TestHomeWindow", "TestGameWindow", "TestCompletedWindow", "TestFailedWindow"})
    folder.Plant("Resources/UI/" + std::string(name) + ".json", WindowTemplate(name));

  twindle::LevelSettings settings;
  settings.LevelCompleteDelay = kCompleteDelay;
  settings.LevelFailDelay = kFailDelay;
  configs->LevelSettings.Assign(settings);

  injection.Bind<corvane::IRoutineProvider>().ToValue(
      static_cast<corvane::IRoutineProvider&>(runner));
  injection.Bind<twindle::LevelBasedConfigs>().ToValue(configs);
  // Only the sequences and the status binding differ between the two modes. The installer brings
  // its own status provider, so the other branch has to bind one.
  if (bindings == Bindings::TestParts) {
    injection.Bind<twindle::IGameStatusProvider>().To<twindle::GameStatusProvider>().ToSingleton();
    twindle::BindLevelFlowSequences<TestFlowParts>(commands);
  } else {
    twindle::LevelBasedInstaller installer;
    installer.ExecuteAfterBind(injection, commands);
    // The flow plays on the fakes below, not on the installer's level and character services.
    injection.Unbind<twindle::ILevelProvider>();
    injection.Unbind<twindle::ICharacterManager>();
  }
  // Bound after both branches, so that either mode resolves these interfaces to the fakes.
  injection.Bind<twindle::ILevelProvider>().ToValue(levelProvider);
  injection.Bind<twindle::ICharacterManager>().ToValue(
      std::make_shared<FakeCharacterManager>(journal));
  injection.GetInstance<twindle::GameStatusChanged>()->AddListener(
      [this](const twindle::GameStatus& status) {
        journal->push_back("status " + twindle::GameStateName(status.State));
      });
  injection.GetInstance<twindle::LevelEnded>()->AddListener(
      [this] { journal->push_back("LevelEnded"); });
}

void LevelFlowStage::StartFirstLevel() {
  Dispatch<twindle::SwitchingToHome>();
  // One frame brings the ready signal and the second leaves room for the home window to open,
  // which Press needs to find.
  headless.RunFrames(2);
  Press<TestHomeWindow, twindle::LevelStarted>();
  // Drops the entries of loading, opening and starting, so a test sees only what it causes itself.
  journal->clear();
}

}  // namespace levels_test
