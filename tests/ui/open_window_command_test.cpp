/*
 * Runs a command that opens a window as the first step of a sequence bound to a signal, with a
 * second command that writes "after" to the journal. Dispatching the signal starts the sequence,
 * and the journal then tells whether the second step was reached. A stopped run hands its reason
 * to the test through OnRunStopped.
 */
#include "ui/open_window_command.h"

#include <string>

#include <gtest/gtest.h>

#include "di/command_binder.h"
#include "di/signal.h"
#include "engine/scene/object.h"
#include "ui/ui_stage.h"

namespace {

using engine::LogLevel;

class Go final : public corvane::Signal<> {};

class NoteAfterCommand final : public corvane::Command {
 public:
  void Inject(corvane::Injector& injector) override {
    journal = injector.Get<support::UiJournal>();
  }
  void Execute() override { journal->push_back("after"); }

 private:
  std::shared_ptr<support::UiJournal> journal;
};

class OpenWindowCommandTest : public support::UiStage {
 protected:
  template <typename T>
  void Bind() {
    // InSequence makes the second command wait for the first, so "after" marks the moment the
    // window command let go.
    commands.Bind<Go>()
        .To<corvane::OpenWindowCommand<T>>()
        .template To<NoteAfterCommand>()
        .InSequence();
    commands.OnRunStopped<Go>([this](const std::string& reason) { stopped = reason; });
  }

  std::string stopped;
};

// The sequence must not wait for a window that never came.
TEST_F(OpenWindowCommandTest, AMissingWindowFailsTheSequence) {
  Bind<support::MissingWindow>();
  injection.GetInstance<Go>()->Dispatch();
  EXPECT_EQ(stopped, "Can't find window prefab for: MissingWindow (UI/MissingWindow)");
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Can't find window prefab for: MissingWindow (UI/MissingWindow)"));
  EXPECT_TRUE(journal->empty());
  // A failed run must not stay held.
  EXPECT_EQ(commands.HeldRunCount(), 0u);
}

TEST_F(OpenWindowCommandTest, HoldsTheSequenceUntilTheWindowHasClosed) {
  Bind<support::SlowWindow>();
  injection.GetInstance<Go>()->Dispatch();
  // Ends the fade-in, so that the window is fully open before it is closed.
  support::ManualFader::FinishAll();
  const auto open = builder->CurrentWindows();
  ASSERT_EQ(open.size(), 1u);
  journal->clear();
  open[0]->Close();
  // The fade-out is still running, so the sequence is still held.
  EXPECT_EQ(*journal, (support::UiJournal{"BeforeClosing"}));
  support::ManualFader::FinishAll();
  EXPECT_EQ(*journal, (support::UiJournal{"BeforeClosing", "after"}));
  EXPECT_TRUE(stopped.empty());
}

}  // namespace
