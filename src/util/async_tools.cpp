#include "util/async_tools.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <utility>

#include <fmt/core.h>
#include <fmt/std.h>

#include "engine/async/task_completion.h"
#include "engine/log/log.h"
#include "engine/loop/outside_work.h"
#include "engine/os/http_client.h"
#include "engine/os/spawned_process.h"

namespace corvane {

namespace {

std::mutex stateMutex;
// The runtime Initialize installed itself, when no one else had.
std::unique_ptr<engine::AsyncRuntime::Scope> ownRuntime;
std::atomic<std::thread::id> mainThreadId;
// Made on the first download: most runs never start its thread.
std::shared_ptr<engine::HttpClient> httpClient;

std::shared_ptr<engine::HttpClient> SharedHttpClient() {
  std::lock_guard lock(stateMutex);
  if (!httpClient) httpClient = std::make_shared<engine::HttpClient>();
  return httpClient;
}

// Held by a callback until the outside work ends; a std::function needs it copyable.
std::shared_ptr<engine::OutsideWorkTracker::Token> BeginOutsideWork(
    std::string_view what, std::chrono::milliseconds timeout) {
  auto token = std::make_shared<engine::OutsideWorkTracker::Token>();
  if (const auto runtime = engine::AsyncRuntime::Current()) {
    *token = runtime->BeginOutsideWork(what, timeout);
  }
  return token;
}

template <typename T, typename Convert>
engine::Task<T> StartDownload(std::string address, std::stop_token cancel, Convert convert) {
  engine::TaskCompletion<T> completion;
  engine::Task<T> task = completion.GetTask();
  engine::HttpRequest request;
  request.url = std::move(address);
  auto token =
      BeginOutsideWork("Download of " + engine::LoggableUrl(request.url), request.totalTimeout);
  const auto client = SharedHttpClient();
  client->Start(
      std::move(request),
      [completion, token, cancel, convert](engine::HttpResult result) mutable {
        if (result.ok) {
          completion.SetResult(convert(std::move(result.body)));
        } else if (cancel.stop_requested()) {
          completion.SetException(
              std::make_exception_ptr(engine::TaskCancelledError(result.error)));
        } else {
          completion.SetException(std::make_exception_ptr(std::runtime_error(result.error)));
        }
        // After the result: a continuation posted to the main thread must be there before a
        // headless run stops waiting.
        token->Release();
      },
      cancel);
  return task;
}

}  // namespace

AsyncTools::WaitAwaiter::WaitAwaiter(double seconds) {
  if (engine::IsMainThread()) {
    // NaN lands here too.
    mode = seconds > 0.0 ? Mode::Delay : Mode::NextFrame;
  } else {
    mode = engine::SecondsToMilliseconds(seconds).count() > 0 ? Mode::Delay : Mode::AtOnce;
  }
  if (mode != Mode::Delay) return;
  // Whole milliseconds, as the wait is counted off the main thread too.
  const auto milliseconds = engine::SecondsToMilliseconds(seconds);
  delay = engine::Delay(std::chrono::duration<double>(milliseconds).count());
}

bool AsyncTools::WaitAwaiter::await_ready() {
  switch (mode) {
    case Mode::AtOnce: return true;
    case Mode::NextFrame: return false;
    case Mode::Delay: break;
  }
  delayAwaiter.emplace(delay.operator co_await());
  return delayAwaiter->await_ready();
}

void AsyncTools::WaitAwaiter::await_resume() const {
  if (delayAwaiter) delayAwaiter->await_resume();
}

void AsyncTools::WaitAwaiter::EnqueueNextFrame(std::coroutine_handle<> handle,
                                               engine::detail::AbandonFunction abandon) {
  std::function<void()> job = engine::detail::ResumeJob(handle, abandon);
  // Without a runtime the job is dropped here, which ends the coroutine.
  if (const auto runtime = engine::AsyncRuntime::Current()) {
    runtime->EnqueueNextFrame(std::move(job));
  }
}

void AsyncTools::Initialize(engine::Engine& engine, engine::IExecutor& executor) {
  // Shutting the old one down runs continuations, which may call in here: not under the lock.
  std::unique_ptr<engine::AsyncRuntime::Scope> previous;
  {
    std::lock_guard lock(stateMutex);
    previous = std::move(ownRuntime);
  }
  previous.reset();
  std::lock_guard lock(stateMutex);
  if (const auto installed = engine::AsyncRuntime::Current()) {
    if (!installed->RunsOn(engine, executor)) {
      throw std::logic_error("AsyncTools: an async runtime for another engine is installed");
    }
  } else {
    ownRuntime = std::make_unique<engine::AsyncRuntime::Scope>(engine, executor);
  }
  mainThreadId.store(std::this_thread::get_id());
}

void AsyncTools::Shutdown() {
  std::shared_ptr<engine::HttpClient> client;
  std::unique_ptr<engine::AsyncRuntime::Scope> runtime;
  {
    std::lock_guard lock(stateMutex);
    client = std::move(httpClient);
    runtime = std::move(ownRuntime);
  }
  // Outside the lock, downloads first: cancelled work runs continuations that may call in here.
  client.reset();
  runtime.reset();
}

std::thread::id AsyncTools::MainThreadId() {
  return mainThreadId.load();
}

bool AsyncTools::IsMainThread() {
  return engine::IsMainThread();
}

void AsyncTools::WhereAmI(std::string_view text) {
  if (engine::IsMainThread()) {
    // On the main thread the runtime is installed and cannot go away under this call.
    const auto runtime = engine::AsyncRuntime::Current();
    engine::log::Info("{0}: main thread, frame: {1}", text,
                      runtime->GetEngine().GetTime().frameCount);
    return;
  }
  engine::log::Info("{0}: background thread, id: {1}", text, std::this_thread::get_id());
}

engine::Task<void> AsyncTools::Wait(std::vector<engine::Task<void>> tasks) {
  return engine::WhenAll(std::move(tasks));
}

engine::Task<void> AsyncTools::Wait(std::shared_ptr<engine::SceneOperation> operation) {
  return WaitForOperation(std::move(operation));
}

engine::Task<void> AsyncTools::WaitForOperation(std::shared_ptr<engine::SceneOperation> operation) {
  // Operations belong to the main thread.
  co_await engine::SwitchToMainThread();
  while (operation && !operation->IsDone())
    co_await WaitAwaiter(0.0);
}

engine::Task<std::vector<std::byte>> AsyncTools::DownloadAsBytesAsync(std::string address,
                                                                      std::stop_token cancel) {
  return StartDownload<std::vector<std::byte>>(
      std::move(address), std::move(cancel), [](std::string body) {
        std::vector<std::byte> bytes(body.size());
        std::transform(body.begin(), body.end(), bytes.begin(),
                       [](char character) { return static_cast<std::byte>(character); });
        return bytes;
      });
}

engine::Task<std::string> AsyncTools::DownloadAsStringAsync(std::string address,
                                                            std::stop_token cancel) {
  return StartDownload<std::string>(std::move(address), std::move(cancel),
                                    [](std::string body) { return body; });
}

engine::Task<int> AsyncTools::WaitForExit(engine::SpawnedProcess& process,
                                          std::chrono::milliseconds frameHold) {
  engine::TaskCompletion<int> completion;
  engine::Task<int> task = completion.GetTask();
  auto token = BeginOutsideWork(fmt::format("Process {}", process.Pid()), frameHold);
  process.OnExit([completion, token](int exitCode) mutable {
    completion.SetResult(exitCode);
    token->Release();
  });
  return task;
}

}  // namespace corvane
