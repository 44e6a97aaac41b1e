/*
 * Checks how a window moves between opening, open, hidden, closing and closed when calls repeat,
 * overlap or arrive late. The windows fade through ManualFader, so a step stays half done until
 * the test calls FinishAll, and the number of pending callbacks shows how many fades were started.
 * The journal holds window hooks and signals in one order, which lets a test compare a whole
 * sequence at once. The later tests destroy the window object directly and check that calls,
 * callbacks and the builder's open list cope with it.
 */
#include "ui/window.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/object.h"
#include "ui/ui_stage.h"
#include "ui/window_signals.h"

namespace {

using engine::LogLevel;
using support::ManualFader;
using support::PlainWindow;
using support::SlowWindow;
using State = corvane::Window::State;

// A window on a fader that holds each fade, with every window signal noted in the journal.
class WindowTest : public support::UiStage {
 protected:
  // The listeners are in place before a test creates its window, so the opening signals are noted
  // too.
  WindowTest() { JournalWindowSignals(); }

  [[nodiscard]] long Count(std::string_view line) const {
    return std::count(journal->begin(), journal->end(), line);
  }

  // Creating the window already shows it, which leaves one fade-in pending. Finishing that fade
  // and clearing the journal means a test starts from an open window and sees only what it causes
  // itself.
  SlowWindow& OpenSlowWindow() {
    SlowWindow& window = builder->CreateWindow<SlowWindow>();
    ManualFader::FinishAll();
    journal->clear();
    return window;
  }
};

// A double tap on a button that closes its window must not close it twice.
TEST_F(WindowTest, CloseRunsOnceWhileTheWindowIsClosing) {
  SlowWindow& window = OpenSlowWindow();
  window.Close();
  // The second call arrives while the fade-out is pending, and the third below arrives after it
  // has finished. Neither may add a fade or a journal line.
  window.Close();
  EXPECT_EQ(ManualFader::Pending().size(), 1u) << "one fade-out";
  ManualFader::FinishAll();
  window.Close();
  EXPECT_EQ(*journal, (support::UiJournal{"BeforeClosing", "WindowClosing", "WindowClosed"}));
  EXPECT_EQ(window.GetState(), State::Closed);
}

TEST_F(WindowTest, ShowRunsOnceWhileOpeningOrOpen) {
  SlowWindow& window = builder->CreateWindow<SlowWindow>();
  // CreateWindow has already begun the fade-in, so this call meets a window that is opening; the
  // later Show meets one that is open.
  window.Show();
  EXPECT_EQ(ManualFader::Pending().size(), 1u) << "one fade-in";
  ManualFader::FinishAll();
  window.Show();
  EXPECT_TRUE(ManualFader::Pending().empty());
  EXPECT_EQ(Count("WindowOpening"), 1);
  EXPECT_EQ(Count("WindowOpened"), 1);
  EXPECT_EQ(window.GetState(), State::Open);
}

TEST_F(WindowTest, HideRunsOnceAndAHiddenWindowShowsAgain) {
  SlowWindow& window = OpenSlowWindow();
  window.Hide();
  window.Hide();
  EXPECT_TRUE(window.IsHidden());
  EXPECT_EQ(ManualFader::Pending().size(), 1u) << "one fade-out";
  ManualFader::FinishAll();
  EXPECT_FALSE(window.GetObject().IsActiveSelf());
  EXPECT_EQ(window.GetState(), State::Hidden);
  // The window is fully hidden by now, so a further Hide has nothing to fade and leaves the list
  // empty.
  window.Hide();
  EXPECT_TRUE(ManualFader::Pending().empty());
  EXPECT_EQ(builder->CurrentWindows().size(), 1u) << "a hidden window stays open";

  window.Show();
  EXPECT_TRUE(window.GetObject().IsActiveSelf());
  ManualFader::FinishAll();
  EXPECT_FALSE(window.IsHidden());
  // The journal has no line from the two hides: hiding raises none of the noted hooks or signals,
  // while showing again goes through the full opening sequence.
  EXPECT_EQ(*journal, (support::UiJournal{"WindowOpening", "OnWindowOpened", "WindowOpened"}));
}

// A fade overtaken by a later step must not finish that step's work.
TEST_F(WindowTest, AFadeOvertakenByAnotherStepDoesNotFinishIt) {
  SlowWindow& window = OpenSlowWindow();
  window.Hide();
  // The hide's callback is copied out before the list is cleared, so the test can call it after
  // Show has started its own fade.
  std::function<void()> hidden = ManualFader::Pending().back();
  ManualFader::Pending().clear();
  window.Show();
  hidden();
  EXPECT_TRUE(window.GetObject().IsActiveSelf()) << "the late hide deactivated a shown window";
  ManualFader::FinishAll();
  EXPECT_EQ(window.GetState(), State::Open);

  window.Close();
  EXPECT_TRUE(ManualFader::Pending().size() == 1u);
  // One pending callback is the fade-out from Close. A count of two would mean that Show had
  // started a fade-in over it.
  window.Show();
  EXPECT_EQ(ManualFader::Pending().size(), 1u) << "a closing window does not show";
}

TEST_F(WindowTest, CloseOnADestroyedWindowDoesNothing) {
  SlowWindow& window = OpenSlowWindow();
  world.Destroy(window.GetObject());
  // No frame has run since Destroy, and the three calls must already treat the window as gone.
  window.Close();
  window.Show();
  window.Hide();
  EXPECT_TRUE(journal->empty());
  EXPECT_TRUE(ManualFader::Pending().empty());
}

// The fader's callback comes after its window and the fader with it are gone.
TEST_F(WindowTest, AFadersLateCallbackFindsTheWindowGone) {
  SlowWindow& window = OpenSlowWindow();
  int closed = 0;
  window.Closed.AddListener([&closed] { ++closed; });
  window.Close();
  world.Destroy(window.GetObject());
  // The frame lets the world finish the destruction, so the fade-out callback held in the static
  // list now outlives its window. Calling it must raise neither Closed nor a journal line.
  headless.RunFrames(1);
  journal->clear();
  ManualFader::FinishAll();
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(journal->empty());
  EXPECT_FALSE(builder->IsAnyWindowsOpened());
}

TEST_F(WindowTest, AWindowDestroyedWithoutClosingLeavesTheOpenList) {
  PlainWindow& window = builder->CreateWindow<PlainWindow>();
  world.Destroy(window.GetObject());
  // The window stops counting as open right after Destroy, before a frame has run. The list itself
  // is checked after the frame.
  EXPECT_FALSE(builder->IsAnyWindowsOpened());
  headless.RunFrames(1);
  EXPECT_TRUE(builder->CurrentWindows().empty());
}

TEST_F(WindowTest, AWindowWithoutAFaderGetsTheOneThatFinishesAtOnce) {
  PlainWindow& window = builder->CreateWindow<PlainWindow>();
  EXPECT_NE(window.GetComponent<corvane::UiFader>(), nullptr);
  // The planted template names no fader. The window must use the very component that was added to
  // its object, not a separate one.
  EXPECT_EQ(&window.Fader(), window.GetComponent<corvane::UiFader>());
}

TEST_F(WindowTest, AClickOnNoGraphicOfTheElementIsLogged) {
  PlainWindow& window = builder->CreateWindow<PlainWindow>();
  // The clicks go straight to the window, without Tap, so the layout has to be run by hand. The
  // first point is the centre of the 1080 by 1920 screen, on the window's image; the second is
  // near a corner and misses it.
  canvas.Layout(kScreen);
  window.OnClicked({540.0f, 960.0f});
  EXPECT_FALSE(log.Contains(LogLevel::Info, "Click outside of PlainWindow"));
  window.OnClicked({10.0f, 10.0f});
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Click outside of PlainWindow"));
}

}  // namespace
