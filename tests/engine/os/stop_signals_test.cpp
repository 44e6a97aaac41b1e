/*
 * Raises real signals in the test process and checks how StopSignals reacts: the flag is set, the
 * callback runs on another thread, and the signal actions are swapped in and out. HandlerOf reads
 * the action in force, which shows what construction, delivery and destruction did to it. Signal
 * actions belong to the whole process, so each StopSignals must be gone before the next is made.
 */
#include "engine/os/stop_signals.h"

#include <chrono>
#include <csignal>
#include <future>
#include <ostream>
#include <stdexcept>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/case_name.h"

namespace {

using namespace std::chrono_literals;
using testing::StrEq;
using testing::ThrowsMessage;

// Only keeps a broken test from hanging.
constexpr auto kDeadlockGuard = 30s;

using Handler = void (*)(int);

// Passing null as the new action makes sigaction report the current one without changing it.
Handler HandlerOf(int signal) {
  struct sigaction current {};
  ::sigaction(signal, nullptr, &current);
  return current.sa_handler;
}

struct SignalCase {
  const char* name;
  int signal;

  // GoogleTest finds this through the argument's type and prints the case name instead of the raw
  // bytes of the struct.
  friend void PrintTo(const SignalCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class StopSignalKindTest : public testing::TestWithParam<SignalCase> {};

TEST_P(StopSignalKindTest, SetsTheFlagAndCallsBackOnAThreadOfItsOwn) {
  const int signal = GetParam().signal;
  // Declared before stopSignals and so destroyed after it, since the callback holds a reference to
  // it.
  std::promise<std::thread::id> calledOn;
  const engine::StopSignals stopSignals([&] { calledOn.set_value(std::this_thread::get_id()); });
  EXPECT_FALSE(stopSignals.Requested());

  ASSERT_EQ(std::raise(signal), 0);

  // The handler runs inside raise().
  EXPECT_TRUE(stopSignals.Requested());
  std::future<std::thread::id> called = calledOn.get_future();
  ASSERT_EQ(called.wait_for(kDeadlockGuard), std::future_status::ready);
  EXPECT_NE(called.get(), std::this_thread::get_id());
  // A second signal of the kind ends the process.
  EXPECT_EQ(HandlerOf(signal), SIG_DFL);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalKindTest,
                         testing::Values(SignalCase{"Interrupt", SIGINT},
                                         SignalCase{"Terminate", SIGTERM}),
                         support::CaseName());

TEST(StopSignalsTest, OneAtATimeAndTheHandlersBeforeComeBack) {
  struct sigaction ignore {};
  // SIGTERM is set to ignore first, so that putting back the former action can be told from a
  // reset to the default.
  ignore.sa_handler = SIG_IGN;
  struct sigaction original {};
  ::sigaction(SIGTERM, &ignore, &original);
  {
    const engine::StopSignals stopSignals([] {});
    EXPECT_NE(HandlerOf(SIGTERM), SIG_IGN);
    EXPECT_THAT([] { const engine::StopSignals again([] {}); },
                ThrowsMessage<std::logic_error>(StrEq("StopSignals: another one is installed")));
  }
  EXPECT_EQ(HandlerOf(SIGTERM), SIG_IGN);
  ::sigaction(SIGTERM, &original, nullptr);

  // Installing works again once the first object is gone, the refused second one left nothing
  // behind that blocks it, and the flag starts out clear.
  const engine::StopSignals later([] {});
  EXPECT_FALSE(later.Requested());
}

}  // namespace
