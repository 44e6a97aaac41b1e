// Costs of the framework's container: signal dispatch with 0, 1 and 2 arguments to three
// listeners beside three direct std::function calls, a five-command sequence, and a singleton
// request beside copying the shared pointer it hands out.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "di/command.h"
#include "di/command_binder.h"
#include "di/injection_binder.h"
#include "di/signal.h"
#include "recording_reporter.h"

namespace {

// Sets both the number of listeners and the size of the baseline's array, so the two sides make
// equally many calls.
constexpr int kListeners = 3;

// The string member makes copying a Level more than a plain copy of bytes, so a copy made on the
// way to a listener would show in the figures.
struct Level {
  int number = 0;
  std::string name = "Forest";
};

// Every signal is a type of its own, which is what lets the command sequence below bind and
// request LevelChosen by type.
class Tick final : public corvane::Signal<> {};
class LevelChosen final : public corvane::Signal<Level> {};
class LevelScored final : public corvane::Signal<Level, int> {};

// Does no work, so the sequence's time is the cost of running commands, not of what they do.
class Nothing final : public corvane::Command {
 public:
  void Execute() override {}
};

class Service {
 public:
  int value = 1;
};

// SignalType is named by the caller, while Args are deduced from the values passed and must fit
// the signal's own parameters. The listeners are added before the loop, so only Dispatch is timed.
template <typename SignalType, typename... Args>
void DispatchToThreeListeners(benchmark::State& state, const Args&... args) {
  SignalType signal;
  int calls = 0;
  for (int listener = 0; listener < kListeners; ++listener)
    signal.AddListener([&calls](const Args&...) { benchmark::DoNotOptimize(++calls); });
  for (auto _ : state)
    signal.Dispatch(args...);
  // An item is one dispatch, not one listener call: 1,000 iterations report 1,000 items although
  // 3,000 calls were made.
  state.SetItemsProcessed(state.iterations());
}

// Runs the same counting lambda as the signal's listeners, so the difference between the two is
// what Dispatch adds.
template <typename... Args>
void CallThreeFunctions(benchmark::State& state, const Args&... args) {
  std::array<std::function<void(const Args&...)>, kListeners> functions;
  int calls = 0;
  for (auto& function : functions)
    function = [&calls](const Args&...) { benchmark::DoNotOptimize(++calls); };
  for (auto _ : state) {
    for (const auto& function : functions)
      function(args...);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_DispatchNoArguments(benchmark::State& state) {
  DispatchToThreeListeners<Tick>(state);
}
BENCHMARK(BM_DispatchNoArguments);

void BM_BaselineNoArguments(benchmark::State& state) {
  CallThreeFunctions(state);
}
BENCHMARK(BM_BaselineNoArguments);

void BM_DispatchOneArgument(benchmark::State& state) {
  // The temporary Level lives until the call returns, so the reference to it holds through the
  // whole loop and building it is not timed.
  DispatchToThreeListeners<LevelChosen>(state, Level{});
}
BENCHMARK(BM_DispatchOneArgument);

void BM_BaselineOneArgument(benchmark::State& state) {
  CallThreeFunctions(state, Level{});
}
BENCHMARK(BM_BaselineOneArgument);

void BM_DispatchTwoArguments(benchmark::State& state) {
  DispatchToThreeListeners<LevelScored>(state, Level{}, 3);
}
BENCHMARK(BM_DispatchTwoArguments);

void BM_BaselineTwoArguments(benchmark::State& state) {
  CallThreeFunctions(state, Level{}, 3);
}
BENCHMARK(BM_BaselineTwoArguments);

void BM_DispatchWithoutListeners(benchmark::State& state) {
  Tick signal;
  for (auto _ : state) {
    signal.Dispatch();
    // With no listener there is no counter to observe, so this barrier makes the compiler treat
    // memory as used after each dispatch.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DispatchWithoutListeners);

void BM_FiveCommandSequence(benchmark::State& state) {
  corvane::InjectionBinder binder;
  corvane::CommandBinder commands(binder);
  commands.Bind<LevelChosen>()
      .To<Nothing>()
      .To<Nothing>()
      .To<Nothing>()
      .To<Nothing>()
      .To<Nothing>()
      .InSequence();
  // The signal has to come from the binder that the command binder was built on. A LevelChosen
  // constructed here directly would be a separate object from the one the binder hands out.
  const auto signal = binder.GetInstance<LevelChosen>();
  const Level level;
  for (auto _ : state)
    signal->Dispatch(level);
  // One item is a whole sequence of five commands, so divide by five for a figure per command.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FiveCommandSequence);

void BM_GetInstanceOfASingleton(benchmark::State& state) {
  corvane::InjectionBinder binder;
  binder.Bind<Service>().ToSingleton();
  for (auto _ : state)
    benchmark::DoNotOptimize(binder.GetInstance<Service>());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInstanceOfASingleton);

// Baseline: what every request must do at least, hand out a copy of the shared pointer.
void BM_BaselineSharedPointerCopy(benchmark::State& state) {
  const auto service = std::make_shared<Service>();
  for (auto _ : state) {
    // The copy also dies within the iteration, so each pass raises and lowers the reference count
    // once, as a request whose result is dropped does.
    std::shared_ptr<Service> copy = service;
    benchmark::DoNotOptimize(copy);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BaselineSharedPointerCopy);

}  // namespace

// Initialize takes out the arguments the library knows; whatever is left counts as a mistake and
// ends the program with 1 before anything runs.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Each row holds a label, the measured benchmark and its baseline. The names are plain strings,
  // so renaming a function above means changing it here as well; the compiler will not notice.
  bench::RunWithRatios(
      {{"dispatch, no arguments / three calls", "BM_DispatchNoArguments", "BM_BaselineNoArguments"},
       {"dispatch, one argument / three calls", "BM_DispatchOneArgument", "BM_BaselineOneArgument"},
       {"dispatch, two arguments / three calls", "BM_DispatchTwoArguments",
        "BM_BaselineTwoArguments"},
       {"singleton request / pointer copy", "BM_GetInstanceOfASingleton",
        "BM_BaselineSharedPointerCopy"}});
  benchmark::Shutdown();
  return 0;
}
