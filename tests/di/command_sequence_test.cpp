/*
 * Runs short command lists bound to one signal and checks which reasons the OnRunStopped handler
 * hears when a run ends early. Each StopCase adds its commands, dispatches Go, may then release or
 * fail a command that is still held, and compares the collected reasons with the expected ones.
 * Parked is the shared link: Hold stores itself there during Execute, and the test body reaches it
 * once Dispatch has returned. The handler has to be registered before the dispatch, because a run
 * without a hold is over when Dispatch returns.
 */
#include "di/command_sequence.h"

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "di/command.h"
#include "di/command_binder.h"
#include "di/injection_binder.h"
#include "di/injector.h"
#include "di/signal.h"
#include "support/case_name.h"

namespace command_sequence_test {

class Go final : public corvane::Signal<> {};

// Where a command that holds its run leaves itself for the test.
struct Parked {
  // Null until Hold has executed, so Then::Release and Then::Fail fit only rows that bind Hold.
  std::shared_ptr<corvane::Command> command;
};

// Execute hands out an owning pointer to itself, so the command must already be owned by a
// shared_ptr; otherwise shared_from_this throws std::bad_weak_ptr.
class Hold final : public corvane::Command, public std::enable_shared_from_this<Hold> {
 public:
  void Inject(corvane::Injector& in) override { parked = in.Get<Parked>(); }
  void Execute() override {
    // Keeps the run open after Execute returns, so the commands behind this one wait for Release.
    Retain();
    parked->command = shared_from_this();
  }

 private:
  std::shared_ptr<Parked> parked;
};

class Step final : public corvane::Command {
 public:
  void Execute() override {}
};

class FailNow final : public corvane::Command {
 public:
  // Without a text the reason is built from the command's type: "command_sequence_test::FailNow
  // failed".
  void Execute() override { Fail(); }
};

class FailWithReason final : public corvane::Command {
 public:
  void Execute() override { Fail("the save cannot be read"); }
};

class CancelNow final : public corvane::Command {
 public:
  void Execute() override { Cancel(); }
};

// As the level flow's end check does.
class CancelThenFail final : public corvane::Command {
 public:
  // Both calls fall within one Execute, yet a single reason is expected, and it is the one for the
  // failure, not "was cancelled".
  void Execute() override {
    Cancel();
    Fail();
  }
};

class Throw final : public corvane::Command {
 public:
  // After a hold this text becomes the reason told; before any hold the exception only reaches the
  // caller of Dispatch.
  void Execute() override { throw std::runtime_error("Throw broke"); }
};

}  // namespace command_sequence_test

namespace {

using namespace command_sequence_test;
using corvane::CommandBinding;
using Reasons = std::vector<std::string>;

// What the test does with the parked command once the dispatch has returned.
enum class Then { Nothing, Release, Fail };

struct StopCase {
  const char* name;
  // A plain function pointer is enough because the rows pass lambdas without captures.
  void (*bind)(CommandBinding& binding);
  Then then;
  // Whether Dispatch, or what the test does then, throws "Throw broke".
  bool dispatchThrows;
  bool thenThrows;
  // Expected reasons in the order told; an empty list means the handler must stay silent.
  Reasons told;

  friend void PrintTo(const StopCase& stop, std::ostream* out) { *out << stop.name; }
};

class StopHandlerTest : public testing::TestWithParam<StopCase> {
 protected:
  // Binds the fixture's own object, so Hold::Inject receives the same Parked that the test reads
  // later.
  StopHandlerTest() { injection.Bind<Parked>().ToValue(parked); }
  // The parked command holds `parked` in turn.
  ~StopHandlerTest() override { parked->command.reset(); }

  std::shared_ptr<Parked> parked = std::make_shared<Parked>();
  corvane::InjectionBinder injection;
  // Built from `injection`, so it must be declared after it; it is then also destroyed first.
  corvane::CommandBinder commands{injection};
};

TEST_P(StopHandlerTest, IsToldOnceWhyARunEndedEarly) {
  const StopCase& stop = GetParam();
  CommandBinding binding = commands.Bind<Go>();
  stop.bind(binding);
  binding.InSequence();
  Reasons told;
  // The handler writes to a local by reference, so the later Release or Fail must also happen
  // inside this test body.
  commands.OnRunStopped<Go>([&told](const std::string& reason) { told.push_back(reason); });

  // The fixture itself binds only Parked; Go can be requested because commands.Bind<Go>() ran
  // above.
  const auto go = injection.GetInstance<Go>();
  if (stop.dispatchThrows) {
    EXPECT_THROW(go->Dispatch(), std::runtime_error);
  } else {
    go->Dispatch();
  }
  // Wrapped in a lambda so the same action can run plainly or inside EXPECT_THROW.
  const auto then = [&stop, this] {
    if (stop.then == Then::Release) parked->command->Release();
    if (stop.then == Then::Fail) parked->command->Fail("the save cannot be read");
  };
  if (stop.thenThrows) {
    EXPECT_THROW(then(), std::runtime_error) << "it still leaves through Release";
  } else {
    then();
  }

  EXPECT_EQ(told, stop.told);
  // However the run ended, even by an exception out of Release, it must not remain counted as
  // held.
  EXPECT_EQ(commands.HeldRunCount(), 0u);
}

// Traced for ThrowAfterTheHold: Dispatch runs Hold and returns normally, Release goes on to Throw,
// the handler is told "Throw broke", and the same exception then leaves through Release.
INSTANTIATE_TEST_SUITE_P(
    Runs, StopHandlerTest,
    testing::Values(StopCase{"CompletedIsNotTold",
                             [](CommandBinding& b) { b.To<Hold>().To<Step>(); },
                             Then::Release,
                             false,
                             false,
                             {}},
                    StopCase{"FailWithAReason",
                             [](CommandBinding& b) { b.To<FailWithReason>().To<Step>(); },
                             Then::Nothing,
                             false,
                             false,
                             {"the save cannot be read"}},
                    StopCase{"FailWithoutAReasonNamesTheCommand",
                             [](CommandBinding& b) { b.To<FailNow>().To<Step>(); },
                             Then::Nothing,
                             false,
                             false,
                             {"command_sequence_test::FailNow failed"}},
                    StopCase{"CancelNamesTheCommand",
                             [](CommandBinding& b) { b.To<CancelNow>(); },
                             Then::Nothing,
                             false,
                             false,
                             {"command_sequence_test::CancelNow was cancelled"}},
                    StopCase{"CancelThenFailIsToldOnce",
                             [](CommandBinding& b) { b.To<CancelThenFail>(); },
                             Then::Nothing,
                             false,
                             false,
                             {"command_sequence_test::CancelThenFail failed"}},
                    StopCase{"HeldCommandFails",
                             [](CommandBinding& b) { b.To<Hold>().To<Step>(); },
                             Then::Fail,
                             false,
                             false,
                             {"the save cannot be read"}},
                    StopCase{"ThrowAfterTheHold",
                             [](CommandBinding& b) { b.To<Hold>().To<Throw>(); },
                             Then::Release,
                             false,
                             true,
                             {"Throw broke"}},
                    // The dispatcher hears of that one itself.
                    StopCase{"ThrowBeforeAnyHoldIsNotTold",
                             [](CommandBinding& b) { b.To<Throw>(); },
                             Then::Nothing,
                             true,
                             false,
                             {}}),
    support::CaseName());

TEST(StopHandler, ASignalWithoutCommandsHasNothingToWatch) {
  corvane::InjectionBinder injection;
  corvane::CommandBinder commands{injection};
  // No command binding supplies Go here, so it needs a binding of its own or GetInstance would
  // throw.
  injection.Bind<Go>().ToSingleton();
  bool told = false;
  commands.OnRunStopped<Go>([&told](const std::string&) { told = true; });
  injection.GetInstance<Go>()->Dispatch();
  EXPECT_FALSE(told);
}

}  // namespace
