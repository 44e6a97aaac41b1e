#pragma once

// The process's async runtime: which thread is the main one, how to reach it (the main-thread
// queue), the thread pool, the engine (frame count, timers) and the wall clock. Tasks use it to
// resume where they were and to wait. It is installed by a Scope on the main thread, one at a
// time; tests install their own, with a manual executor.
//
// Shutting down (the Scope going) never waits on a stuck worker or timer. Work that comes back
// after that is dropped: a dropped continuation ends its task with TaskCancelledError, pending
// delays fail the same way.

#include <array>
#include <chrono>
#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/async/executor.h"
#include "engine/async/task.h"
#include "engine/async/task_completion.h"
#include "engine/async/wall_timer.h"
#include "engine/loop/engine.h"
#include "engine/loop/next_frame_queue.h"
#include "engine/loop/outside_work.h"

namespace engine {

class AsyncRuntime : public std::enable_shared_from_this<AsyncRuntime> {
  struct PassKey {};

 public:
  // Installs a runtime for `engine` and `executor` with the calling thread as the main thread.
  // Both must outlive the scope. Throws std::logic_error while another runtime is installed.
  class Scope {
   public:
    Scope(Engine& engine, IExecutor& executor);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    [[nodiscard]] AsyncRuntime& Runtime() const { return *runtime; }

   private:
    std::shared_ptr<AsyncRuntime> runtime;
  };

  AsyncRuntime(PassKey, Engine& engine, IExecutor& executor);
  ~AsyncRuntime();
  AsyncRuntime(const AsyncRuntime&) = delete;
  AsyncRuntime& operator=(const AsyncRuntime&) = delete;

  // The installed runtime, or null. Any thread.
  [[nodiscard]] static std::shared_ptr<AsyncRuntime> Current();

  [[nodiscard]] std::thread::id MainThreadId() const { return mainThreadId; }
  // Main thread, while installed.
  [[nodiscard]] Engine& GetEngine() const { return engine; }
  [[nodiscard]] bool IsShutDown() const;
  [[nodiscard]] bool RunsOn(const Engine& other, const IExecutor& otherExecutor) const {
    return &engine == &other && &executor == &otherExecutor;
  }

  // Any thread. After shutdown the job is dropped.
  void PostToMainThread(std::function<void()> job);
  void PostToThreadPool(std::function<void()> job);
  // Main thread: runs `job` in the Update phase of a later frame (next_frame_queue.h).
  void EnqueueNextFrame(std::function<void()> job);
  // Any thread: marks outside work as pending for a headless run, until the token goes or
  // `timeout` passes on the wall clock. An empty token once shut down.
  [[nodiscard]] OutsideWorkTracker::Token BeginOutsideWork(std::string_view what,
                                                           std::chrono::milliseconds timeout);

 private:
  friend Task<void> Delay(double seconds, std::stop_token stop);

  void Shutdown();
  Task<void> MainThreadDelay(double seconds, std::stop_token stop);
  Task<void> WallClockDelay(std::chrono::milliseconds delay, std::stop_token stop);
  // Parameters by value: cancelling destroys the stop callback that calls this, captures and all.
  static void CancelWallClockDelay(std::weak_ptr<AsyncRuntime> weakRuntime, WallTimerId id,
                                   TaskCompletion<void> completion);

  Engine& engine;
  IExecutor& executor;
  std::thread::id mainThreadId;
  mutable std::mutex mutex;
  bool open = true;
  std::unique_ptr<NextFrameQueue> nextFrames;
  // Made on the first wall-clock delay: most runs never need its thread.
  std::unique_ptr<WallTimer> wallTimer;
};

// True on the main thread of the installed runtime; false everywhere when none is installed.
[[nodiscard]] bool IsMainThread();

namespace detail {

// A job that resumes `handle`. Dropped without running, it ends the coroutine through `abandon`
// (a task then fails with TaskCancelledError) instead of leaking it.
[[nodiscard]] std::function<void()> ResumeJob(std::coroutine_handle<> handle,
                                              AbandonFunction abandon);
void ResumeOnMainThread(std::coroutine_handle<> handle, AbandonFunction abandon);
void ResumeOnThreadPool(std::coroutine_handle<> handle, AbandonFunction abandon);
Task<std::size_t> WhenAnyOf(std::array<TaskState*, 2> tasks);

}  // namespace detail

// co_await SwitchToMainThread(): continues at once when already there, else in the main
// thread's next queue phase.
class MainThreadAwaiter {
 public:
  [[nodiscard]] bool await_ready() const noexcept { return IsMainThread(); }
  template <typename Promise>
  void await_suspend(std::coroutine_handle<Promise> handle) const {
    detail::ResumeOnMainThread(handle, detail::AbandonFor<Promise>());
  }
  void await_resume() const noexcept {}
};

// co_await SwitchToThreadPool(): continues at once when already off the main thread.
class ThreadPoolAwaiter {
 public:
  [[nodiscard]] bool await_ready() const noexcept { return !IsMainThread(); }
  template <typename Promise>
  void await_suspend(std::coroutine_handle<Promise> handle) const {
    detail::ResumeOnThreadPool(handle, detail::AbandonFor<Promise>());
  }
  void await_resume() const noexcept {}
};

[[nodiscard]] inline MainThreadAwaiter SwitchToMainThread() {
  return {};
}
[[nodiscard]] inline ThreadPoolAwaiter SwitchToThreadPool() {
  return {};
}

// The longest delay there is (about 24.8 days): anything longer waits this long.
inline constexpr std::chrono::milliseconds kLongestDelay{2'147'483'647};

// Whole milliseconds, clamped: negative and NaN give 0, huge values kLongestDelay. Delays come
// from remote configuration too, so no value may overflow.
[[nodiscard]] std::chrono::milliseconds SecondsToMilliseconds(double seconds);

// Completes after `seconds`. On the main thread it runs on the engine clock's real-time timers
// (headless runs stay deterministic) and a stop request ends it at once. Off the main thread it
// runs on the wall clock: a timer thread hands it to the thread pool when it is due, and it
// holds a pending outside-work token until its continuation there has run, so that a headless
// run waits for it; a stop request or shutdown ends it at once. A cancelled delay fails with
// TaskCancelledError.
Task<void> Delay(double seconds, std::stop_token stop = {});

// Completes when every task has; then rethrows the first failure in the list's order, if any.
Task<void> WhenAll(std::vector<Task<void>> tasks);

// Completes with the index of the first task to complete (0 when both have already); the other
// keeps running and can be awaited once this has completed. While this waits, neither task may
// be awaited elsewhere.
template <typename A, typename B>
Task<std::size_t> WhenAny(Task<A>& first, Task<B>& second) {
  if (detail::TaskAccess::IsEmpty(first) || detail::TaskAccess::IsEmpty(second)) {
    throw std::invalid_argument("WhenAny: a task is empty");
  }
  return detail::WhenAnyOf({&detail::TaskAccess::State(first), &detail::TaskAccess::State(second)});
}

}  // namespace engine
