/*
 * These tests pin down which listeners a Signal calls, in what order, and what happens when the
 * list changes during a dispatch. Most ordering rules run as a table: each case sets up named
 * listeners through Script, dispatches twice, and compares the recorded names of both rounds. The
 * second round shows what the first left behind, such as removed or used-up listeners. Separate
 * tests cover arguments, exceptions, counting and ids, and the last group covers connections that
 * remove their listener when they end.
 */
#include "di/signal.h"

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "di/signal_connection.h"
#include "support/case_name.h"

static_assert(corvane::ValidSignalArguments<>);
static_assert(corvane::ValidSignalArguments<int>);
static_assert(corvane::ValidSignalArguments<int, std::string>);
static_assert(!corvane::ValidSignalArguments<int, int>);
// References and const or volatile qualifiers do not make a type distinct: int and const int&
// count as a repeat, as do a string and a volatile string.
static_assert(!corvane::ValidSignalArguments<int, const int&>);
static_assert(!corvane::ValidSignalArguments<std::string, volatile std::string>);
static_assert(!corvane::ValidSignalArguments<int, float, char>);

namespace {

using corvane::ListenerId;
using corvane::Signal;
using testing::StrEq;
using testing::ThrowsMessage;

using Calls = std::vector<std::string>;

// Listeners by name that record their calls, with an optional action run during the call.
class Script {
 public:
  using Action = std::function<void(Script&)>;

  explicit Script(Signal<int>& signal) : signal(signal) {}

  // The id is filed under the name, so a second listener of the same name would replace the first
  // one's id and leave Remove unable to reach the earlier one.
  void Add(const std::string& name, Action action = {}) {
    ids[name] = signal.AddListener(Recorder(name, std::move(action)));
  }
  void Once(const std::string& name, Action action = {}) {
    ids[name] = signal.AddOnce(Recorder(name, std::move(action)));
  }
  // The id stays in the map after removal, so a listener may remove the same name on every
  // dispatch; at throws for a name never added.
  void Remove(const std::string& name) { signal.RemoveListener(ids.at(name)); }
  // Runs the action only the first time, so that later dispatches stay quiet.
  static Action FirstTime(Action action) {
    // std::function copies what it holds, so the flag is shared: every copy of the action sees
    // that it has already run.
    return [done = std::make_shared<bool>(false), action](Script& script) {
      // The flag is set before the action runs, so a dispatch nested inside the action does not
      // start it again.
      if (std::exchange(*done, true)) return;
      action(script);
    };
  }

  Signal<int>& signal;
  Calls calls;

 private:
  // The returned function keeps a pointer to this Script, which must therefore outlive every
  // dispatch of the signal.
  std::function<void(const int&)> Recorder(std::string name, Action action) {
    return [this, name = std::move(name), action = std::move(action)](const int&) {
      // Recorded before the action, so that calls made by a nested dispatch appear after the call
      // that caused them.
      calls.push_back(name);
      if (action) action(*this);
    };
  }

  std::map<std::string, ListenerId> ids;
};

struct OrderCase {
  const char* name;
  std::function<void(Script&)> setup;
  Calls firstDispatch;
  Calls secondDispatch;

  friend void PrintTo(const OrderCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class DispatchOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(DispatchOrderTest, CallsListenersAsTheRulesSay) {
  Signal<int> signal;
  Script script(signal);
  GetParam().setup(script);

  signal.Dispatch(1);
  // Takes the first round's calls and leaves the list empty, so the second round is recorded on
  // its own.
  const Calls first = std::exchange(script.calls, {});
  signal.Dispatch(2);

  EXPECT_EQ(first, GetParam().firstDispatch);
  EXPECT_EQ(script.calls, GetParam().secondDispatch);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DispatchOrderTest,
    testing::Values(
        OrderCase{"InOrderAdded",
                  [](Script& s) {
                    s.Add("a");
                    s.Add("b");
                    s.Add("c");
                  },
                  {"a", "b", "c"},
                  {"a", "b", "c"}},
        OrderCase{"OnceAfterOrdinaryThenCleared",
                  [](Script& s) {
                    // Added first yet called third: once listeners wait until the ordinary ones
                    // have run, and keep their own order among themselves.
                    s.Once("once1");
                    s.Add("a");
                    s.Once("once2");
                    s.Add("b");
                  },
                  {"a", "b", "once1", "once2"},
                  {"a", "b"}},
        OrderCase{"RemovedLaterInTheListIsSkipped",
                  [](Script& s) {
                    // Removes c on both dispatches; the second removal finds nothing and must do
                    // no harm.
                    s.Add("a", [](Script& script) { script.Remove("c"); });
                    s.Add("b");
                    s.Add("c");
                  },
                  {"a", "b"},
                  {"a", "b"}},
        OrderCase{"RemovesItself",
                  [](Script& s) {
                    // Removing the listener that is running must not make the dispatch skip b, its
                    // successor.
                    s.Add("a", [](Script& script) { script.Remove("a"); });
                    s.Add("b");
                  },
                  {"a", "b"},
                  {"b"}},
        OrderCase{"OnceRemovedBeforeItsTurn",
                  [](Script& s) {
                    // Ordinary listeners run first, so a can withdraw the once listener before it
                    // is ever called.
                    s.Add("a", [](Script& script) { script.Remove("once"); });
                    s.Once("once");
                  },
                  {"a"},
                  {"a"}},
        OrderCase{"AddedDuringDispatchWaitsForTheNext",
                  [](Script& s) {
                    // Without FirstTime the second dispatch would add another late listener.
                    s.Add("a", Script::FirstTime([](Script& script) { script.Add("late"); }));
                    s.Add("b");
                  },
                  {"a", "b"},
                  {"a", "b", "late"}},
        OrderCase{"OnceAddedDuringDispatchWaitsForTheNext",
                  [](Script& s) {
                    // The late listener misses the first round although once listeners run after
                    // a, which added it.
                    s.Add("a", Script::FirstTime([](Script& script) { script.Once("late"); }));
                    s.Once("once");
                  },
                  {"a", "once"},
                  {"a", "late"}},
        OrderCase{"OnceThatDispatchesAgainRunsOnce",
                  [](Script& s) {
                    s.Add("a");
                    // The nested dispatch calls a again but not once, which is already used up;
                    // otherwise it would recurse without end.
                    s.Once("once", [](Script& script) { script.signal.Dispatch(3); });
                  },
                  {"a", "once", "a"},
                  {"a"}},
        OrderCase{"NestedDispatchSeesListenersAddedBeforeIt",
                  [](Script& s) {
                    // The outer call records a, then the nested dispatch records a and late. The
                    // outer dispatch began before late was added, so it does not call it again,
                    // which gives a, a, late.
                    s.Add("a", Script::FirstTime([](Script& script) {
                            script.Add("late");
                            script.signal.Dispatch(3);
                          }));
                  },
                  {"a", "a", "late"},
                  {"a", "late"}}),
    support::CaseName());

TEST(SignalTest, PassesItsArguments) {
  Signal<std::string, int> signal;
  std::vector<std::pair<std::string, int>> received;
  signal.AddListener(
      [&](const std::string& name, const int& count) { received.emplace_back(name, count); });

  signal.Dispatch("coins", 3);

  EXPECT_EQ(received, (std::vector<std::pair<std::string, int>>{{"coins", 3}}));
}

TEST(SignalTest, ThrowingListenerEndsTheDispatch) {
  Signal<> signal;
  Calls calls;
  signal.AddListener([&] { calls.push_back("a"); });
  const ListenerId thrower = signal.AddListener([] { throw std::runtime_error("listener broke"); });
  signal.AddListener([&] { calls.push_back("b"); });
  // Proves that a once listener whose turn never came survives the failed dispatch.
  signal.AddOnce([&] { calls.push_back("once"); });

  EXPECT_THAT([&] { signal.Dispatch(); },
              ThrowsMessage<std::runtime_error>(StrEq("listener broke")));
  // Neither b nor the once listener is reached after the exception.
  EXPECT_EQ(calls, Calls{"a"});

  signal.RemoveListener(thrower);
  signal.Dispatch();
  // The first a comes from the failed dispatch; the other three come from the one after the
  // thrower was removed.
  EXPECT_EQ(calls, (Calls{"a", "a", "b", "once"}));
}

TEST(SignalTest, ListenerCountIncludesOnceListenersUntilTheirCall) {
  Signal<> signal;
  const ListenerId first = signal.AddListener([] {});
  signal.AddListener([] {});
  signal.AddOnce([] {});
  EXPECT_EQ(signal.ListenerCount(), 3u);

  signal.Dispatch();
  // The once listener is gone after its call, taking the count from 3 to 2.
  EXPECT_EQ(signal.ListenerCount(), 2u);

  signal.RemoveListener(first);
  // Removing the same id twice takes away one listener, so the count ends at 1 and not 0.
  signal.RemoveListener(first);
  EXPECT_EQ(signal.ListenerCount(), 1u);
}

TEST(SignalTest, IdsOfAnotherSignalRemoveNothing) {
  Signal<> signal;
  Signal<> other;
  signal.AddListener([] {});
  // Both signals have added exactly one listener, the situation in which ids counted separately
  // per signal could be confused.
  const ListenerId foreign = other.AddListener([] {});

  signal.RemoveListener(foreign);
  // A default-made id belongs to no listener and is ignored.
  signal.RemoveListener({});

  EXPECT_EQ(signal.ListenerCount(), 1u);
}

TEST(SignalTest, EmptyListenerIsRefused) {
  Signal<> signal;

  EXPECT_THAT([&] { signal.AddListener({}); },
              ThrowsMessage<std::invalid_argument>(StrEq("Signal: a listener must be callable")));
  EXPECT_EQ(signal.ListenerCount(), 0u);
}

TEST(SignalConnectionTest, RemovesItsListenerWhenDestroyed) {
  Signal<int> signal;
  int received = 0;
  {
    // The connection must be kept in a variable: a discarded one would end at once and take its
    // listener with it.
    const corvane::SignalConnection connection =
        signal.Connect([&](const int& value) { received += value; });
    EXPECT_TRUE(connection.IsConnected());
    signal.Dispatch(1);
  }
  signal.Dispatch(10);

  // Only the dispatch inside the block arrives; the later 10 would have made the sum 11.
  EXPECT_EQ(received, 1);
  EXPECT_EQ(signal.ListenerCount(), 0u);
}

TEST(SignalConnectionTest, MovedConnectionKeepsTheListener) {
  Signal<> signal;
  int received = 0;
  corvane::SignalConnection kept;
  {
    corvane::SignalConnection connection = signal.Connect([&] { ++received; });
    // Ownership passes to kept, so the end of the moved-from connection must not remove the
    // listener.
    kept = std::move(connection);
  }
  signal.Dispatch();
  kept.Disconnect();
  signal.Dispatch();

  // The dispatch before Disconnect is received and the one after it is not.
  EXPECT_EQ(received, 1);
  EXPECT_FALSE(kept.IsConnected());
}

TEST(SignalConnectionTest, OutlivingTheSignalIsHarmless) {
  corvane::SignalConnection connection;
  {
    Signal<> signal;
    connection = signal.Connect([] {});
  }

  // The signal is already destroyed here, so the connection has to notice that without touching
  // it.
  EXPECT_FALSE(connection.IsConnected());
  connection.Disconnect();
}

}  // namespace
