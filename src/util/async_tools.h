#pragma once

// The framework's async helpers over the engine's tasks (engine/task.h, engine/async_runtime.h):
// where code runs, hops between the main thread and the thread pool, and waits for use with
// co_await inside a Task coroutine.

#include <chrono>
#include <coroutine>
#include <cstddef>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/async/async_runtime.h"
#include "engine/async/executor.h"
#include "engine/async/task.h"
#include "engine/loop/engine.h"
#include "engine/scene/scene_operation.h"

namespace engine {
class SpawnedProcess;
}  // namespace engine

namespace corvane {

class AsyncTools {
 public:
  // What co_await Wait(seconds) does: on the main thread, zero or less goes to the next frame;
  // otherwise a delay of the whole milliseconds (clamped), continuing on the caller's main
  // thread or, off it, on the thread pool. Off the main thread a wait of no milliseconds
  // continues at once.
  class WaitAwaiter {
   public:
    explicit WaitAwaiter(double seconds);

    [[nodiscard]] bool await_ready();
    template <typename Promise>
    bool await_suspend(std::coroutine_handle<Promise> handle) {
      if (mode == Mode::NextFrame) {
        EnqueueNextFrame(handle, engine::detail::AbandonFor<Promise>());
        return true;
      }
      return delayAwaiter->await_suspend(handle);
    }
    void await_resume() const;

   private:
    enum class Mode { AtOnce, NextFrame, Delay };

    static void EnqueueNextFrame(std::coroutine_handle<> handle,
                                 engine::detail::AbandonFunction abandon);

    Mode mode = Mode::AtOnce;
    engine::Task<void> delay;
    std::optional<engine::detail::TaskAwaiter<void>> delayAwaiter;
  };

  // Main thread: records it as the main thread and wires the next-frame queue. Uses the async
  // runtime installed for `engine` and `executor` when there is one (a test fixture's), else
  // installs one that lasts until Shutdown or the next Initialize. Throws std::logic_error when
  // a runtime for another engine or executor is installed.
  static void Initialize(engine::Engine& engine, engine::IExecutor& executor);
  // Main thread, before the engine and the executor go: aborts downloads still running (they
  // fail as cancelled) and removes the runtime Initialize installed, if it did.
  static void Shutdown();

  [[nodiscard]] static std::thread::id MainThreadId();
  [[nodiscard]] static bool IsMainThread();
  // Logs "<text>: main thread, frame: <frame count>" or "<text>: background thread, id: <id>".
  static void WhereAmI(std::string_view text);

  [[nodiscard]] static engine::MainThreadAwaiter ToMainThread() { return {}; }
  [[nodiscard]] static engine::ThreadPoolAwaiter ToThreadPool() { return {}; }

  [[nodiscard]] static WaitAwaiter Wait(double seconds) { return WaitAwaiter(seconds); }
  [[nodiscard]] static WaitAwaiter Wait(float seconds) { return WaitAwaiter(seconds); }
  [[nodiscard]] static WaitAwaiter Wait(int seconds) { return WaitAwaiter(seconds); }
  // Completes when every task has; rethrows the first failure in the list's order.
  [[nodiscard]] static engine::Task<void> Wait(std::vector<engine::Task<void>> tasks);
  // Completes once the operation is done, looking once per frame on the main thread. A null
  // operation counts as done.
  [[nodiscard]] static engine::Task<void> Wait(std::shared_ptr<engine::SceneOperation> operation);

  // An http or https GET (engine/http_client.h) on the shared download thread, holding a
  // headless run's frames until it ends or its total timeout passes. Fails with
  // std::runtime_error carrying the download's error text, or with TaskCancelledError when
  // `cancel` stopped it.
  [[nodiscard]] static engine::Task<std::vector<std::byte>> DownloadAsBytesAsync(
      std::string address, std::stop_token cancel = {});
  [[nodiscard]] static engine::Task<std::string> DownloadAsStringAsync(std::string address,
                                                                       std::stop_token cancel = {});
  // The process's exit code (128 + signal when a signal ended it). A headless run holds its
  // frames for it for at most `frameHold`. Destroying the process kills it, which ends the wait.
  [[nodiscard]] static engine::Task<int> WaitForExit(
      engine::SpawnedProcess& process,
      std::chrono::milliseconds frameHold = std::chrono::seconds(30));

 private:
  static engine::Task<void> WaitForOperation(std::shared_ptr<engine::SceneOperation> operation);
};

}  // namespace corvane
