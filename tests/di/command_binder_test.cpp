#include "di/command_binder.h"

#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "di/binding_error.h"
#include "di/command.h"
#include "di/injection_binder.h"
#include "di/missing_binding_error.h"
#include "di/release_handle.h"
#include "di/signal.h"
#include "engine/loop/engine.h"
#include "support/case_name.h"
#include "support/headless_engine.h"

namespace command_binder_test {

struct Level {
  std::string name;
};

struct Missing {};

class Go final : public corvane::Signal<> {};
class PrepareLevel final : public corvane::Signal<Level> {};
class LevelWithAttempt final : public corvane::Signal<Level, int> {};

struct Journal {
  std::vector<std::string> lines;
};

// Where commands that retain leave themselves for the test to release, frames later.
struct Gate {
  std::deque<std::shared_ptr<corvane::Command>> held;
  std::vector<std::weak_ptr<corvane::Command>> watched;
  std::vector<corvane::ReleaseHandle> handles;

  std::shared_ptr<corvane::Command> Take() {
    auto next = held.front();
    held.pop_front();
    return next;
  }
};

class JournalCommand : public corvane::Command,
                       public std::enable_shared_from_this<JournalCommand> {
 public:
  void Inject(corvane::Injector& in) override {
    journal = in.Get<Journal>();
    gate = in.Get<Gate>();
  }

 protected:
  void Note(std::string line) { journal->lines.push_back(std::move(line)); }
  void Park() { gate->held.push_back(shared_from_this()); }

  std::shared_ptr<Journal> journal;
  std::shared_ptr<Gate> gate;
};

template <char Letter>
class Step final : public JournalCommand {
 public:
  void Execute() override { Note(std::string(1, Letter)); }
};

using A = Step<'A'>;
using B = Step<'B'>;
using C = Step<'C'>;

class Hold final : public JournalCommand {
 public:
  void Execute() override {
    Note("Hold");
    Retain();
    Park();
  }
};

// Holds the run with nothing but the run keeping it alive.
class HoldAlone final : public JournalCommand {
 public:
  void Execute() override {
    Note("HoldAlone");
    Retain();
    gate->watched.push_back(shared_from_this());
  }
};

// Leaves only its weak release handle, as a command handing a callback to a service does.
class HoldByHandle final : public JournalCommand {
 public:
  void Execute() override {
    Note("HoldByHandle");
    gate->handles.push_back(Retain());
  }
};

// Parked without holding anything.
class ParkOnly final : public JournalCommand {
 public:
  void Execute() override {
    Note("ParkOnly");
    Park();
  }
};

class FailNow final : public JournalCommand {
 public:
  void Execute() override {
    Note("Fail");
    Fail();
  }
};

class CancelNow final : public JournalCommand {
 public:
  void Execute() override {
    Note("Cancel");
    Cancel();
  }
};

class RetainAndRelease final : public JournalCommand {
 public:
  void Execute() override {
    Note("RetainAndRelease");
    Retain();
    Release();
  }
};

class Throw final : public JournalCommand {
 public:
  void Execute() override {
    Note("Throw");
    throw std::runtime_error("Throw broke");
  }
};

class ReadLevel final : public JournalCommand {
 public:
  void Inject(corvane::Injector& in) override {
    JournalCommand::Inject(in);
    level = in.Get<Level>();
    saved = in.Get<Level>("saved");
  }
  void Execute() override { Note(level->name + " over " + saved->name); }

 private:
  std::shared_ptr<Level> level;
  std::shared_ptr<Level> saved;
};

class ReadLevelAndAttempt final : public JournalCommand {
 public:
  void Inject(corvane::Injector& in) override {
    JournalCommand::Inject(in);
    level = in.Get<Level>();
    attempt = in.Get<int>();
  }
  void Execute() override { Note(level->name + " #" + std::to_string(*attempt)); }

 private:
  std::shared_ptr<Level> level;
  std::shared_ptr<int> attempt;
};

class NeedsMissing final : public corvane::Command {
 public:
  void Inject(corvane::Injector& in) override { missing = in.Get<Missing>(); }
  void Execute() override {}

 private:
  std::shared_ptr<Missing> missing;
};

// Waits on the engine's clock, as a command handing a callback to a service would.
class WaitHalfSecond final : public JournalCommand {
 public:
  void Inject(corvane::Injector& in) override {
    JournalCommand::Inject(in);
    engine = in.Get<engine::Engine>();
  }
  void Execute() override {
    Note("Wait");
    Retain();
    engine->After(0.5, [self = shared_from_this()] { self->Release(); });
  }

 private:
  std::shared_ptr<engine::Engine> engine;
};

}  // namespace command_binder_test

namespace {

using namespace command_binder_test;
using corvane::CommandBinder;
using corvane::CommandBinding;
using corvane::InjectionBinder;
using Lines = std::vector<std::string>;
using testing::StrEq;
using testing::ThrowsMessage;

class CommandBinderTest : public testing::Test {
 protected:
  CommandBinderTest() {
    binder->Bind<Journal>().ToValue(journal);
    binder->Bind<Gate>().ToValue(gate);
  }

  void ReleaseHeld() {
    while (!gate.held.empty())
      gate.Take()->Release();
  }

  Journal journal;
  Gate gate;
  std::unique_ptr<InjectionBinder> binder = std::make_unique<InjectionBinder>();
  std::unique_ptr<CommandBinder> commands = std::make_unique<CommandBinder>(*binder);
};

struct SequenceCase {
  const char* name;
  std::function<void(CommandBinding&)> bind;
  Lines afterDispatch;
  std::size_t heldAfterDispatch;
  Lines afterRelease;  // once the test releases every parked command

  friend void PrintTo(const SequenceCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class SequenceTest : public CommandBinderTest, public testing::WithParamInterface<SequenceCase> {};

TEST_P(SequenceTest, RunsHoldsAndStopsAsItsCommandsSay) {
  CommandBinding binding = commands->Bind<Go>();
  GetParam().bind(binding);

  binder->GetInstance<Go>()->Dispatch();
  EXPECT_EQ(journal.lines, GetParam().afterDispatch);
  EXPECT_EQ(commands->HeldRunCount(), GetParam().heldAfterDispatch);

  ReleaseHeld();
  EXPECT_EQ(journal.lines, GetParam().afterRelease);
  EXPECT_EQ(commands->HeldRunCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, SequenceTest,
    testing::Values(
        SequenceCase{"InOrder",
                     [](CommandBinding& b) { b.To<A>().To<B>().To<C>().InSequence(); },
                     {"A", "B", "C"},
                     0,
                     {"A", "B", "C"}},
        SequenceCase{"RetainHoldsTheRestUntilRelease",
                     [](CommandBinding& b) { b.To<A>().To<Hold>().To<B>().To<C>().InSequence(); },
                     {"A", "Hold"},
                     1,
                     {"A", "Hold", "B", "C"}},
        SequenceCase{"TwoHoldsOneAfterTheOther",
                     [](CommandBinding& b) { b.InSequence().To<Hold>().To<Hold>().To<A>(); },
                     {"Hold"},
                     1,
                     {"Hold", "Hold", "A"}},
        SequenceCase{"FailStops",
                     [](CommandBinding& b) { b.To<A>().To<FailNow>().To<B>().InSequence(); },
                     {"A", "Fail"},
                     0,
                     {"A", "Fail"}},
        SequenceCase{"CancelStops",
                     [](CommandBinding& b) { b.To<A>().To<CancelNow>().To<B>().InSequence(); },
                     {"A", "Cancel"},
                     0,
                     {"A", "Cancel"}},
        SequenceCase{"RetainAndReleaseInsideExecuteGoesOn",
                     [](CommandBinding& b) { b.To<RetainAndRelease>().To<A>().InSequence(); },
                     {"RetainAndRelease", "A"},
                     0,
                     {"RetainAndRelease", "A"}},
        SequenceCase{"OutsideASequenceNothingWaits",
                     [](CommandBinding& b) { b.To<Hold>().To<A>().To<Hold>().To<B>(); },
                     {"Hold", "A", "Hold", "B"},
                     1,
                     {"Hold", "A", "Hold", "B"}},
        SequenceCase{"OutsideASequenceFailStopsTheRest",
                     [](CommandBinding& b) { b.To<Hold>().To<FailNow>().To<A>(); },
                     {"Hold", "Fail"},
                     1,
                     {"Hold", "Fail"}},
        SequenceCase{"NoCommands", [](CommandBinding& b) { b.InSequence(); }, {}, 0, {}}),
    support::CaseName());

struct LaterStopCase {
  const char* name;
  void (*stop)(corvane::Command&);
  bool failed;
  bool cancelled;

  friend void PrintTo(const LaterStopCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class LaterStopTest : public CommandBinderTest,
                      public testing::WithParamInterface<LaterStopCase> {};

TEST_P(LaterStopTest, EndsAHeldSequenceThen) {
  commands->Bind<Go>().To<Hold>().To<A>().InSequence();
  binder->GetInstance<Go>()->Dispatch();
  const std::shared_ptr<corvane::Command> held = gate.Take();

  GetParam().stop(*held);

  EXPECT_EQ(journal.lines, Lines{"Hold"});
  EXPECT_EQ(commands->HeldRunCount(), 0u);
  EXPECT_EQ(held->IsFailed(), GetParam().failed);
  EXPECT_EQ(held->IsCancelled(), GetParam().cancelled);
  held->Release();
  EXPECT_EQ(journal.lines, Lines{"Hold"}) << "a release after the end continues nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Stops, LaterStopTest,
    testing::Values(LaterStopCase{"Fail", [](corvane::Command& c) { c.Fail(); }, true, false},
                    LaterStopCase{"Cancel", [](corvane::Command& c) { c.Cancel(); }, false, true}),
    support::CaseName());

TEST_F(CommandBinderTest, ListenersRunBeforeCommands) {
  commands->Bind<Go>().To<A>().InSequence();
  const auto go = binder->GetInstance<Go>();
  go->AddOnce([this] { journal.lines.push_back("once"); });
  go->AddListener([this] { journal.lines.push_back("listener"); });

  go->Dispatch();

  EXPECT_EQ(journal.lines, (Lines{"listener", "once", "A"}));
}

TEST_F(CommandBinderTest, ArgumentsAreInjectedByTypeAheadOfBindings) {
  Level bound{"Bound"};
  Level saved{"Saved"};
  binder->Bind<Level>().ToValue(bound);
  binder->Bind<Level>().ToName("saved").ToValue(saved);
  commands->Bind<PrepareLevel>().To<ReadLevel>().InSequence();

  binder->GetInstance<PrepareLevel>()->Dispatch(Level{"Forest"});

  EXPECT_EQ(journal.lines, Lines{"Forest over Saved"});
}

TEST_F(CommandBinderTest, TwoArgumentsAreInjectedEachByItsType) {
  commands->Bind<LevelWithAttempt>().To<ReadLevelAndAttempt>().To<ReadLevelAndAttempt>();

  binder->GetInstance<LevelWithAttempt>()->Dispatch(Level{"Desert"}, 2);

  EXPECT_EQ(journal.lines, (Lines{"Desert #2", "Desert #2"}));
}

TEST_F(CommandBinderTest, HeldRunKeepsItsArguments) {
  Level saved{"Saved"};
  binder->Bind<Level>().ToName("saved").ToValue(saved);
  commands->Bind<PrepareLevel>().To<Hold>().To<ReadLevel>().InSequence();
  {
    Level level{"Cave"};
    binder->GetInstance<PrepareLevel>()->Dispatch(level);
    level.name = "changed after the dispatch";
  }

  ReleaseHeld();

  EXPECT_EQ(journal.lines, (Lines{"Hold", "Cave over Saved"}));
}

TEST_F(CommandBinderTest, ThrowFromExecuteLeavesTheDispatchAndDropsTheRun) {
  commands->Bind<Go>().To<A>().To<Throw>().To<B>().InSequence();
  const auto go = binder->GetInstance<Go>();

  EXPECT_THAT([&] { go->Dispatch(); }, ThrowsMessage<std::runtime_error>(StrEq("Throw broke")));
  EXPECT_EQ(journal.lines, (Lines{"A", "Throw"}));
  EXPECT_EQ(commands->HeldRunCount(), 0u);

  EXPECT_THROW(go->Dispatch(), std::runtime_error);
  EXPECT_EQ(journal.lines, (Lines{"A", "Throw", "A", "Throw"})) << "each dispatch is a new run";
}

TEST_F(CommandBinderTest, ThrowAfterAReleaseLeavesTheRelease) {
  commands->Bind<Go>().To<Hold>().To<Throw>().To<B>().InSequence();
  binder->GetInstance<Go>()->Dispatch();

  EXPECT_THAT([&] { gate.Take()->Release(); },
              ThrowsMessage<std::runtime_error>(StrEq("Throw broke")));

  EXPECT_EQ(journal.lines, (Lines{"Hold", "Throw"}));
  EXPECT_EQ(commands->HeldRunCount(), 0u);
}

TEST_F(CommandBinderTest, MissingBindingInACommandLeavesTheDispatch) {
  commands->Bind<Go>().To<A>().To<NeedsMissing>().To<B>().InSequence();

  EXPECT_THAT([&] { binder->GetInstance<Go>()->Dispatch(); },
              ThrowsMessage<corvane::MissingBindingError>(
                  StrEq("No binding for command_binder_test::Missing (needed by "
                        "command_binder_test::NeedsMissing)")));
  EXPECT_EQ(journal.lines, Lines{"A"});
  EXPECT_EQ(commands->HeldRunCount(), 0u);
}

struct MisuseCase {
  const char* name;
  std::function<void(CommandBinding&)> bind;
  std::function<void(corvane::Command&)> misuse;
  const char* message;

  friend void PrintTo(const MisuseCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class CommandMisuseTest : public CommandBinderTest,
                          public testing::WithParamInterface<MisuseCase> {};

TEST_P(CommandMisuseTest, ThrowsNamingTheCommand) {
  CommandBinding binding = commands->Bind<Go>();
  GetParam().bind(binding);
  binder->GetInstance<Go>()->Dispatch();
  const std::shared_ptr<corvane::Command> parked = gate.Take();

  EXPECT_THAT([&] { GetParam().misuse(*parked); },
              ThrowsMessage<std::logic_error>(StrEq(GetParam().message)));
  EXPECT_EQ(journal.lines.back(), "A") << "the sequence went on once, and only once";
}

INSTANTIATE_TEST_SUITE_P(
    Misuses, CommandMisuseTest,
    testing::Values(MisuseCase{"ReleaseTwice",
                               [](CommandBinding& b) { b.To<Hold>().To<A>().InSequence(); },
                               [](corvane::Command& c) {
                                 c.Release();
                                 c.Release();
                               },
                               "command_binder_test::Hold was released twice"},
                    MisuseCase{"ReleaseWithoutRetain",
                               [](CommandBinding& b) { b.To<ParkOnly>().To<A>().InSequence(); },
                               [](corvane::Command& c) { c.Release(); },
                               "command_binder_test::ParkOnly was released without being retained"},
                    MisuseCase{"RetainAfterRelease",
                               [](CommandBinding& b) { b.To<Hold>().To<A>().InSequence(); },
                               [](corvane::Command& c) {
                                 c.Release();
                                 c.Retain();
                               },
                               "command_binder_test::Hold was retained after its release"}),
    support::CaseName());

TEST_F(CommandBinderTest, DispatchWhileHeldStartsAnIndependentRun) {
  commands->Bind<PrepareLevel>().To<Hold>().To<ReadLevel>().InSequence();
  Level saved{"Saved"};
  binder->Bind<Level>().ToName("saved").ToValue(saved);
  const auto prepare = binder->GetInstance<PrepareLevel>();
  prepare->Dispatch(Level{"First"});
  prepare->Dispatch(Level{"Second"});
  EXPECT_EQ(commands->HeldRunCount(), 2u);
  const auto first = gate.Take();

  gate.Take()->Release();
  EXPECT_EQ(commands->HeldRunCount(), 1u);
  first->Release();

  EXPECT_EQ(journal.lines, (Lines{"Hold", "Hold", "Second over Saved", "First over Saved"}));
  EXPECT_EQ(commands->HeldRunCount(), 0u);
}

TEST_F(CommandBinderTest, HeldCommandLivesWhileItHoldsItsRun) {
  commands->Bind<Go>().To<HoldAlone>().To<A>().InSequence();
  binder->GetInstance<Go>()->Dispatch();
  ASSERT_EQ(gate.watched.size(), 1u);

  EXPECT_FALSE(gate.watched.front().expired());

  commands.reset();
  EXPECT_TRUE(gate.watched.front().expired());
}

struct TeardownCase {
  const char* name;
  void (*teardown)(std::unique_ptr<InjectionBinder>&, std::unique_ptr<CommandBinder>&);

  friend void PrintTo(const TeardownCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class ReleaseAfterTeardownTest : public CommandBinderTest,
                                 public testing::WithParamInterface<TeardownCase> {};

TEST_P(ReleaseAfterTeardownTest, ContinuesNothing) {
  commands->Bind<Go>().To<Hold>().To<A>().InSequence();
  binder->GetInstance<Go>()->Dispatch();
  const std::shared_ptr<corvane::Command> held = gate.Take();

  GetParam().teardown(binder, commands);
  held->Release();

  EXPECT_EQ(journal.lines, Lines{"Hold"});
  if (commands != nullptr) {
    EXPECT_EQ(commands->HeldRunCount(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Teardowns, ReleaseAfterTeardownTest,
                         testing::Values(TeardownCase{"Both",
                                                      [](std::unique_ptr<InjectionBinder>& binder,
                                                         std::unique_ptr<CommandBinder>& commands) {
                                                        commands.reset();
                                                        binder.reset();
                                                      }},
                                         TeardownCase{"CommandBinderOnly",
                                                      [](std::unique_ptr<InjectionBinder>&,
                                                         std::unique_ptr<CommandBinder>& commands) {
                                                        commands.reset();
                                                      }},
                                         TeardownCase{"InjectionBinderOnly",
                                                      [](std::unique_ptr<InjectionBinder>& binder,
                                                         std::unique_ptr<CommandBinder>&) {
                                                        binder.reset();
                                                      }}),
                         support::CaseName());

struct HandleCase {
  const char* name;
  bool teardown;
  void (*use)(const corvane::ReleaseHandle&);
  Lines lines;

  friend void PrintTo(const HandleCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class ReleaseHandleTest : public CommandBinderTest,
                          public testing::WithParamInterface<HandleCase> {};

TEST_P(ReleaseHandleTest, ReachesTheCommandOnlyWhileItLives) {
  commands->Bind<Go>().To<HoldByHandle>().To<A>().InSequence();
  binder->GetInstance<Go>()->Dispatch();
  ASSERT_EQ(gate.handles.size(), 1u);
  const corvane::ReleaseHandle handle = gate.handles.front();
  EXPECT_TRUE(handle.IsAlive());

  if (GetParam().teardown) {
    commands.reset();
    binder.reset();
  }
  EXPECT_EQ(handle.IsAlive(), !GetParam().teardown);
  GetParam().use(handle);

  EXPECT_EQ(journal.lines, GetParam().lines);
  EXPECT_FALSE(handle.IsAlive()) << "the run is over and its command with it";
  if (commands != nullptr) {
    EXPECT_EQ(commands->HeldRunCount(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Handles, ReleaseHandleTest,
    testing::Values(HandleCase{"ReleaseGoesOn",
                               false,
                               [](const corvane::ReleaseHandle& h) { h.Release(); },
                               {"HoldByHandle", "A"}},
                    HandleCase{"FailStops",
                               false,
                               [](const corvane::ReleaseHandle& h) { h.Fail(); },
                               {"HoldByHandle"}},
                    HandleCase{"ReleaseAfterTeardownDoesNothing",
                               true,
                               [](const corvane::ReleaseHandle& h) { h.Release(); },
                               {"HoldByHandle"}},
                    HandleCase{"FailAfterTeardownDoesNothing",
                               true,
                               [](const corvane::ReleaseHandle& h) { h.Fail(); },
                               {"HoldByHandle"}}),
    support::CaseName());

TEST_F(CommandBinderTest, HandleLeadingNowhereDoesNothing) {
  const corvane::ReleaseHandle nowhere;
  EXPECT_FALSE(nowhere.IsAlive());
  nowhere.Release();
  nowhere.Fail();
}

TEST_F(CommandBinderTest, HeldAcrossFramesUntilACallbackReleases) {
  support::HeadlessEngine headless;
  binder->Bind<engine::Engine>().ToValue(headless.engine);
  commands->Bind<Go>().To<WaitHalfSecond>().To<A>().InSequence();
  binder->GetInstance<Go>()->Dispatch();

  headless.RunFrames(20);
  EXPECT_EQ(journal.lines, Lines{"Wait"});
  EXPECT_EQ(commands->HeldRunCount(), 1u);

  headless.RunFrames(20);
  EXPECT_EQ(journal.lines, (Lines{"Wait", "A"}));
  EXPECT_EQ(commands->HeldRunCount(), 0u);
}

TEST_F(CommandBinderTest, BindingASignalMakesItInjectableWithoutCommands) {
  commands->Bind<Go>();

  ASSERT_TRUE(binder->HasBinding<Go>());
  EXPECT_EQ(binder->GetInstance<Go>(), binder->GetInstance<Go>());
  binder->GetInstance<Go>()->Dispatch();
}

TEST_F(CommandBinderTest, SignalBoundBeforeKeepsItsInstance) {
  const auto go = std::make_shared<Go>();
  binder->Bind<Go>().ToValue(go);
  commands->Bind<Go>().To<A>();

  go->Dispatch();

  EXPECT_EQ(journal.lines, Lines{"A"});
}

TEST_F(CommandBinderTest, SignalNotOwnedMayGoBeforeItsCommands) {
  auto go = std::make_unique<Go>();
  binder->Bind<Go>().ToValue(*go);
  commands->Bind<Go>().To<A>();
  go->Dispatch();

  go.reset();
  commands.reset();

  EXPECT_EQ(journal.lines, Lines{"A"});
}

TEST_F(CommandBinderTest, SecondSequenceForASignalIsRefused) {
  commands->Bind<Go>().To<A>();

  EXPECT_THAT([&] { commands->Bind<Go>(); },
              ThrowsMessage<corvane::BindingError>(
                  StrEq("command_binder_test::Go is already bound to commands")));
  CommandBinder other(*binder);
  EXPECT_THAT([&] { other.Bind<Go>(); },
              ThrowsMessage<corvane::BindingError>(
                  StrEq("command_binder_test::Go is already bound to commands")));
}

TEST_F(CommandBinderTest, UnbindLeavesTheListeners) {
  commands->Bind<Go>().To<Hold>().To<A>().InSequence();
  const auto go = binder->GetInstance<Go>();
  go->AddListener([this] { journal.lines.push_back("listener"); });
  go->Dispatch();
  const auto held = gate.Take();

  EXPECT_TRUE(commands->Unbind<Go>());
  go->Dispatch();
  held->Release();

  EXPECT_EQ(journal.lines, (Lines{"listener", "Hold", "listener"}));
  EXPECT_FALSE(commands->Unbind<Go>());
}

}  // namespace
