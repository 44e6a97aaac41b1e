/*
 * Drives the four level windows by taps and direct calls and checks their texts, their closing and
 * the signals they send. A test connects a counter before creating a window, settles it for some
 * frames, acts, then compares the count. Closing takes time, so a window can be closing yet still
 * present until Settle has run. Several tests act twice on purpose, because each window may send
 * its signal once only.
 */
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "levels/game_window.h"
#include "levels/home_window.h"
#include "levels/level_completed_window.h"
#include "levels/level_failed_window.h"
#include "levels/level_flow_signals.h"
#include "levels/level_windows_stage.h"

namespace {

// Counts the dispatches of one signal.
template <typename S>
class Dispatches {
 public:
  // The listener captures `this`, so the counter must stay where it was built. `count` is declared
  // before `connection` and is therefore zero before a dispatch can reach it.
  explicit Dispatches(const std::shared_ptr<S>& signal)
      : connection(signal->Connect([this] { ++count; })) {}

  int count = 0;

 private:
  corvane::SignalConnection connection;
};

class LevelWindowsTest : public support::LevelWindowsStage {
 protected:
  template <typename S>
  std::shared_ptr<S> SignalOf() {
    return injection.GetInstance<S>();
  }

  // Lets the windows run their first frame and their fades finish.
  void Settle() { headless.RunFrames(30); }

  [[nodiscard]] static std::string TextAt(const corvane::Window& window, std::string_view path) {
    const engine::Object* found = window.GetObject().Find(path);
    // Failures come back as text naming the path, so a changed template shows up in the comparison
    // message instead of as a null dereference.
    if (found == nullptr) return "<no " + std::string(path) + ">";
    const auto* text = found->GetComponent<engine::ui::Text>();
    return text != nullptr ? text->text : "<no text at " + std::string(path) + ">";
  }

  // The centre of a window's part on the screen.
  [[nodiscard]] glm::vec2 CentreOf(const corvane::Window& window, std::string_view path) {
    // Rectangles are read after a fresh layout, as a new or changed window may not have been laid
    // out yet.
    canvas.Layout(kScreen);
    const engine::Object* found = window.GetObject().Find(path);
    EXPECT_NE(found, nullptr) << path;
    const auto* rect = found->GetComponent<engine::ui::RectTransform>();
    return rect->ScreenRectPixels().Center();
  }

  // Skips references whose window is gone and windows still fading out, so zero means that nothing
  // is left open, not that nothing is left on the screen.
  [[nodiscard]] std::size_t OpenWindows() const {
    const auto windows = builder->CurrentWindows();
    return static_cast<std::size_t>(std::count_if(windows.begin(), windows.end(), [](auto& ref) {
      return ref.Get() != nullptr && !ref.Get()->IsClosing();
    }));
  }
};

TEST_F(LevelWindowsTest, ThePlayButtonClosesTheHomeWindowAndStartsTheLevelOnce) {
  Dispatches started(SignalOf<twindle::LevelStarted>());
  auto& home = builder->CreateWindow<twindle::HomeWindow>();
  Settle();
  EXPECT_EQ(TextAt(home, "Ribbon/Title"), "Twindle");
  // Taken while the window is open, because the same point is tapped again after closing has
  // begun.
  const glm::vec2 play = CentreOf(home, "Play");
  Tap(play);
  EXPECT_TRUE(home.IsClosing());
  EXPECT_EQ(started.count, 1);
  // Neither a second tap during the fade nor an explicit Close may start the level again; the
  // count is checked once more after the fade has finished.
  Tap(play);
  home.Close();
  Settle();
  EXPECT_EQ(started.count, 1);
  EXPECT_EQ(OpenWindows(), 0u);
}

TEST_F(LevelWindowsTest, TheGameWindowShowsTheCurrentLevelAndClosesWhenTheLevelEnds) {
  // Set before the window is created, as the window reads the number only once.
  levelProvider->number = 3;
  auto& game = builder->CreateWindow<twindle::GameWindow>();
  // The plain reference dangles once the window is destroyed; this one can still be asked whether
  // it is alive.
  const engine::Ref<corvane::Window> shown(&game);
  Settle();
  EXPECT_EQ(TextAt(game, "TopBar/LevelText"), "Level 3");
  // Read once: a later move does not change the shown number.
  levelProvider->MoveToNext();
  Settle();
  EXPECT_EQ(TextAt(game, "TopBar/LevelText"), "Level 3");
  auto levelEnded = SignalOf<twindle::LevelEnded>();
  levelEnded->Dispatch();
  EXPECT_TRUE(game.IsClosing());
  Settle();
  EXPECT_FALSE(shown.IsAlive());
  EXPECT_EQ(levelEnded->ListenerCount(), 0u);
  // With no listener left, a further dispatch must not reach the destroyed window.
  levelEnded->Dispatch();
}

TEST_F(LevelWindowsTest, AGameWindowDestroyedWhileOpenLeavesNoListener) {
  auto& game = builder->CreateWindow<twindle::GameWindow>();
  Settle();
  auto levelEnded = SignalOf<twindle::LevelEnded>();
  EXPECT_EQ(levelEnded->ListenerCount(), 1u);
  // Destroying the object skips the closing path, so the listener has to be released by the
  // window's destruction itself.
  world.Destroy(game.GetObject());
  Settle();
  EXPECT_EQ(levelEnded->ListenerCount(), 0u);
  levelEnded->Dispatch();
}

TEST_F(LevelWindowsTest, TheCompletedWindowShowsTheLevelsCoinsAndAsksForItsSound) {
  struct Case {
    int coins;
    const char* shown;
  };
  for (const Case& tested : {Case{0, "+0"}, Case{40, "+40"}, Case{1250, "+1250"}}) {
    coins->coins = tested.coins;
    // Cleared for each case, so the sound line found below comes from this window and not from the
    // one before.
    log.Clear();
    auto& completed = builder->CreateWindow<twindle::LevelCompletedWindow>();
    Settle();
    EXPECT_EQ(TextAt(completed, "Window/Reward/Amount"), tested.shown);
    EXPECT_EQ(TextAt(completed, "Window/Ribbon/Title"), "Level complete!");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "GameSounds: LevelCompleted"));
    // Closes the window before the next case creates its own.
    completed.Next();
    Settle();
  }
}

TEST_F(LevelWindowsTest, NextTwiceDispatchesLevelCompletedOnce) {
  Dispatches completedSignal(SignalOf<twindle::LevelCompleted>());
  auto& completed = builder->CreateWindow<twindle::LevelCompletedWindow>();
  Settle();
  const glm::vec2 next = CentreOf(completed, "Window/Next");
  Tap(next);
  // Three requests, tap, call and tap, must add up to one dispatch: the direct call shows that the
  // guard does not depend on the button being tappable.
  completed.Next();
  Tap(next);
  EXPECT_EQ(completedSignal.count, 1);
  EXPECT_TRUE(completed.IsClosing());
  Settle();
  EXPECT_EQ(completedSignal.count, 1);
  EXPECT_EQ(OpenWindows(), 0u);
}

TEST_F(LevelWindowsTest, RestartTwiceDispatchesLevelFailedOnce) {
  Dispatches failedSignal(SignalOf<twindle::LevelFailed>());
  auto& failed = builder->CreateWindow<twindle::LevelFailedWindow>();
  Settle();
  EXPECT_EQ(TextAt(failed, "Window/Ribbon/Title"), "Out of tries");
  const glm::vec2 retry = CentreOf(failed, "Window/Retry");
  Tap(retry);
  failed.Restart();
  // The window is already closing at this point, so the repeated tap has to be ignored like the
  // direct call before it.
  Tap(retry);
  EXPECT_EQ(failedSignal.count, 1);
  EXPECT_TRUE(failed.IsClosing());
  Settle();
  EXPECT_EQ(failedSignal.count, 1);
}

TEST_F(LevelWindowsTest, TheEndWindowsStandOnABackgroundAndTheOthersDoNot) {
  EXPECT_TRUE(builder->CreateWindow<twindle::LevelCompletedWindow>().ShowBack());
  EXPECT_TRUE(builder->CreateWindow<twindle::LevelFailedWindow>().ShowBack());
  EXPECT_FALSE(builder->CreateWindow<twindle::HomeWindow>().ShowBack());
  EXPECT_FALSE(builder->CreateWindow<twindle::GameWindow>().ShowBack());
}

}  // namespace
