#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/routine_runner_view.h"
#include "di/command.h"
#include "di/signal_connection.h"
#include "levels/character.h"
#include "levels/character_manager.h"
#include "levels/level_based_configs.h"
#include "levels/level_flow_signals.h"
#include "levels/level_provider.h"
#include "ui/ui_stage.h"
#include "ui/window.h"

namespace levels_test {

using support::UiJournal;

// The level settings' delays, in seconds.
inline constexpr float kCompleteDelay = 0.5f;
inline constexpr float kFailDelay = 0.25f;
// Longer than either delay, in frames of 1/60 s.
inline constexpr int kPastDelay = 60;

// Writes "open <name>" when it has opened.
template <typename Tag>
class FlowWindow : public corvane::Window {
 public:
  static constexpr std::string_view kName = Tag::kName;

  void Inject(corvane::Injector& injector) override {
    Window::Inject(injector);
    journal = injector.Get<UiJournal>();
  }

 protected:
  void OnWindowOpened() override { journal->push_back("open " + std::string(kName)); }

 private:
  std::shared_ptr<UiJournal> journal;
};

struct HomeTag {
  static constexpr std::string_view kName = "TestHomeWindow";
};
struct CompletedTag {
  static constexpr std::string_view kName = "TestCompletedWindow";
};
struct FailedTag {
  static constexpr std::string_view kName = "TestFailedWindow";
};
struct MissingTag {
  static constexpr std::string_view kName = "TestMissingWindow";
};

using TestHomeWindow = FlowWindow<HomeTag>;
using TestCompletedWindow = FlowWindow<CompletedTag>;
using TestFailedWindow = FlowWindow<FailedTag>;
// No template carries it.
using TestMissingWindow = FlowWindow<MissingTag>;

// Closes itself when its level ends, as the in-level window does.
class TestGameWindow final : public corvane::Window {
 public:
  static constexpr std::string_view kName = "TestGameWindow";

  void Inject(corvane::Injector& injector) override;

 protected:
  void OnWindowOpened() override { journal->push_back("open TestGameWindow"); }

 private:
  std::shared_ptr<UiJournal> journal;
  corvane::SignalConnection levelEnded;
};

// Levels numbered from 1, each with one config of three characters; no area.
class FakeLevelProvider final : public twindle::ILevelProvider {
 public:
  explicit FakeLevelProvider(std::shared_ptr<UiJournal> journal);

  [[nodiscard]] int CurrentLevelNumber() const override { return current.LevelNumber; }
  [[nodiscard]] bool HasCurrentLevel() const override { return current.Config != nullptr; }
  [[nodiscard]] const twindle::Level& CurrentLevel() const override { return current; }
  void MoveToNext() override;
  void MoveTo(int levelNumber) override;
  [[nodiscard]] twindle::Level GetLevelByNumber(int levelNumber) override;

 private:
  std::shared_ptr<UiJournal> journal;
  twindle::Level current;
};

class FakeCharacterManager final : public twindle::ICharacterManager {
 public:
  explicit FakeCharacterManager(std::shared_ptr<UiJournal> journal) : journal(std::move(journal)) {}
  void PrepareCharacters(int characterAmount) override {
    journal->push_back("characters " + std::to_string(characterAmount));
  }
  [[nodiscard]] const twindle::Player& Player() const override { return player; }
  [[nodiscard]] const std::vector<twindle::Character>& Bots() const override { return none; }
  [[nodiscard]] const std::vector<twindle::Character>& Characters() const override { return none; }
  void SetCharacters(std::vector<twindle::Character> /*characters*/) override {}
  [[nodiscard]] int CharacterAmount() const override { return 0; }

 private:
  std::shared_ptr<UiJournal> journal;
  twindle::Player player{"YOU"};
  std::vector<twindle::Character> none;
};

// Places nothing; says the level is ready on the next frame, after letting its sequence go.
class FakeLoadLevelCommand final : public corvane::Command {
 public:
  void Inject(corvane::Injector& injector) override;
  void Execute() override;

 private:
  std::shared_ptr<twindle::Level> level;
  std::shared_ptr<twindle::LevelReadyToStart> levelReady;
  std::shared_ptr<corvane::IRoutineProvider> routines;
  std::shared_ptr<UiJournal> journal;
};

struct TestFlowParts {
  using LoadLevel = FakeLoadLevelCommand;
  using HomeWindow = TestHomeWindow;
  using GameWindow = TestGameWindow;
  using LevelCompletedWindow = TestCompletedWindow;
  using LevelFailedWindow = TestFailedWindow;
};

// The interface stage with the level flow's context: fakes for the level order, loading and
// characters, test windows with templates, a routine runner and the level settings. The journal
// gets the status changes, "LevelEnded", the moves to the next level, the loads, the character
// preparations and the windows opened, in order.
class LevelFlowStage : public support::UiStage {
 protected:
  // Which sequences the context gets: the flow's with the parts above, or the installer's.
  enum class Bindings { TestParts, Installer };

  explicit LevelFlowStage(Bindings bindings = Bindings::TestParts);

  template <typename S>
  void Dispatch() {
    injection.GetInstance<S>()->Dispatch();
  }

  // As the end windows' buttons do: the signal, then the window closes.
  template <typename Window, typename S>
  void Press() {
    for (const auto& window : builder->CurrentWindows()) {
      if (dynamic_cast<Window*>(window.Get()) == nullptr) continue;
      Dispatch<S>();
      window->Close();
      return;
    }
    ADD_FAILURE() << "no open " << Window::kName;
  }

  // From the home screen to level 1 being played, with the journal cleared.
  void StartFirstLevel();

  template <typename Window>
  [[nodiscard]] int OpenCount() const {
    int count = 0;
    for (const auto& window : builder->CurrentWindows())
      count += dynamic_cast<Window*>(window.Get()) != nullptr ? 1 : 0;
    return count;
  }

  corvane::RoutineRunnerView& runner =
      world.CreateObject("Runner").AddComponent<corvane::RoutineRunnerView>();
  std::shared_ptr<FakeLevelProvider> levelProvider = std::make_shared<FakeLevelProvider>(journal);
  std::shared_ptr<twindle::LevelBasedConfigs> configs =
      std::make_shared<twindle::LevelBasedConfigs>();
};

}  // namespace levels_test
