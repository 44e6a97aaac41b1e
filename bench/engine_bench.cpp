// Frame-loop costs: an empty headless frame, and posting to the main-thread queue from workers,
// each beside a baseline measured in the same run.

#include <array>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/loop/engine.h"
#include "engine/loop/engine_clock.h"
#include "engine/loop/frame_runner.h"
#include "engine/loop/wall_clock.h"

namespace {

constexpr int kPostingThreads = 4;
// Should divide evenly by the thread count. Four threads post 2,500 tasks each, 10,000 in all;
// three would post 3,333 each, 9,999 in all, while the item count still said 10,000.
constexpr int kTasks = 10'000;

void BM_HeadlessEmptyFrame(benchmark::State& state) {
  engine::SystemWallClock wallClock;
  engine::Engine engine(wallClock);
  engine::VirtualEngineClock engineClock;
  engine::FrameRunner runner(engine, engineClock, {});
  for (auto _ : state)
    runner.RunFrame();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessEmptyFrame);

// Baseline: calling one empty std::function per frame phase.
void BM_BaselineOneCallPerPhase(benchmark::State& state) {
  // Sized from the engine's own list of phases, so the baseline follows when a phase is added or
  // removed.
  std::array<std::function<void()>, engine::kFramePhases.size()> calls;
  int counter = 0;
  for (auto& call : calls)
    call = [&counter] { benchmark::DoNotOptimize(++counter); };
  for (auto _ : state) {
    for (auto& call : calls)
      call();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BaselineOneCallPerPhase);

// All threads call the one `post` by reference, so it must bear concurrent calls. The joins keep
// that reference valid and guarantee that everything is posted on return. Starting and joining the
// threads is timed on both sides.
template <typename Post>
void PostFromThreads(Post post) {
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kPostingThreads; ++thread) {
    threads.emplace_back([&post] {
      for (int task = 0; task < kTasks / kPostingThreads; ++task)
        post();
    });
  }
  for (auto& thread : threads)
    thread.join();
}

void BM_MainThreadQueuePostFromFourThreads(benchmark::State& state) {
  engine::MainThreadQueue queue;
  // A plain int is enough: the workers only post the increments, and these run later on the
  // benchmark's own thread.
  int ran = 0;
  for (auto _ : state) {
    PostFromThreads([&] { queue.Post([&ran] { ++ran; }); });
    queue.RunPending();
  }
  benchmark::DoNotOptimize(ran);
  state.SetItemsProcessed(state.iterations() * kTasks);
}
// Real time, because the posting happens on other threads and the main thread's CPU time would
// miss it.
BENCHMARK(BM_MainThreadQueuePostFromFourThreads)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Baseline: the same traffic into a bare mutex-guarded deque, drained without error handling.
void BM_BaselineMutexDequeFromFourThreads(benchmark::State& state) {
  std::mutex mutex;
  std::deque<std::function<void()>> tasks;
  int ran = 0;
  for (auto _ : state) {
    PostFromThreads([&] {
      std::lock_guard lock(mutex);
      tasks.emplace_back([&ran] { ++ran; });
    });
    // No lock is needed here, since the posting threads have been joined. Without the clear below,
    // the next pass would run the old tasks again.
    for (auto& task : tasks)
      task();
    tasks.clear();
  }
  benchmark::DoNotOptimize(ran);
  state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_BaselineMutexDequeFromFourThreads)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
