#pragma once

// Task<T>: a coroutine for work on the thread pool or work that a callback completes. A task is
// eager (it runs at once up to its first suspension) and move-only. Awaiting it takes its result
// (or rethrows its exception); awaiting a completed task does not suspend. The continuation
// resumes where the awaiter was: posted to the main-thread queue when the awaiting coroutine was
// on the main thread, otherwise on the thread pool. Off the main thread it runs in place when the
// task completes inside a pool job, and is posted to the pool from any other thread (a timer, a
// download, the main thread), so that no such thread is held up by it. A task dropped before it
// completes lets go of its frame, which frees itself when it completes. A failure that nobody
// awaited or asked the result of is logged when the frame goes.
//
// The hand-off between the awaiting and completing sides is one atomic word and a bool
// await_suspend, never symmetric transfer: g++ 12 at -O0 and under ASan does not turn symmetric
// transfer into tail calls, so long chains of it overflow the stack.

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace engine {

// Where a task was cut short: a cancelled delay, or a continuation whose thread went away.
class TaskCancelledError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AsyncRuntime;

template <typename T = void>
class Task;

namespace detail {

// Told once, on the completing thread, when the task it waits for completes.
class TaskWaiter {
 public:
  virtual ~TaskWaiter() = default;
  virtual void OnTaskCompleted() noexcept = 0;
};

// The word the awaiting, completing and owning sides of one task meet on: no waiter, completed,
// or the waiter's address, plus a flag for an owner that let go.
class TaskState {
 public:
  [[nodiscard]] bool IsCompleted() const noexcept {
    return word.load(std::memory_order_acquire) == kCompleted;
  }
  // Awaiting side. False when the task has completed already. A task takes one waiter at a time
  // (std::logic_error otherwise).
  bool Register(TaskWaiter& waiter);
  // Takes the waiter back; false when the task completed first and the waiter is being told.
  bool Unregister(TaskWaiter& waiter) noexcept;
  // Completing side: tells the waiter. True when the owner let go, so the frame frees itself.
  bool Complete() noexcept;
  // Owner side: true when the task has completed, so the owner frees the frame now.
  bool Detach() noexcept;

 private:
  static constexpr std::uintptr_t kCompleted = 1;
  static constexpr std::uintptr_t kDetached = 2;
  static constexpr std::uintptr_t kFlags = kCompleted | kDetached;

  std::atomic<std::uintptr_t> word{0};
};

// Ends a coroutine that will never be resumed (its resume job was dropped); null for coroutine
// types that cannot be ended that way.
using AbandonFunction = void (*)(std::coroutine_handle<>) noexcept;

template <typename Promise>
constexpr AbandonFunction AbandonFor() {
  if constexpr (requires { &Promise::Abandon; }) {
    return &Promise::Abandon;
  } else {
    return nullptr;
  }
}

// Resumes a suspended coroutine where it suspended: through the main-thread queue when it was
// on the main thread, otherwise on the thread pool (in place when Resume is called from a pool
// job). With no runtime installed when it suspended, in place on whichever thread calls Resume.
class ResumePoint {
 public:
  void Capture(std::coroutine_handle<> handle, AbandonFunction abandon);
  void Resume() noexcept;

 private:
  std::coroutine_handle<> handle;
  AbandonFunction abandon = nullptr;
  std::shared_ptr<AsyncRuntime> runtime;
  bool onMainThread = false;
};

inline constexpr const char* kDroppedTaskMessage =
    "Task was dropped: the thread that was to resume it is gone";

// Logs "Unobserved failure in a task: <what>" for a failure nobody took from its task. A
// cancellation is not a failure: shutdown ends many tasks that way and nobody needs to hear it.
void ReportUnobservedFailure(const std::exception_ptr& failure) noexcept;

class TaskPromiseBase {
 public:
  // The frame goes once both its owner and its body are done with it, so a failure still here
  // unread was never seen by anyone.
  ~TaskPromiseBase() {
    if (exception && !observed) ReportUnobservedFailure(exception);
  }

  struct FinalAwaiter {
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    template <typename Promise>
    bool await_suspend(std::coroutine_handle<Promise> handle) const noexcept {
      // Nothing in the frame may be touched after Complete: a waiter resumed in place may have
      // freed it already.
      return !handle.promise().state.Complete();
    }
    void await_resume() const noexcept {}
  };

  std::suspend_never initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void unhandled_exception() noexcept { exception = std::current_exception(); }

  TaskState state;

 protected:
  // Awaiting the task and asking for its result both end here: either way the failure is seen.
  void RethrowIfFailed() {
    observed = true;
    if (exception) std::rethrow_exception(exception);
  }
  // The coroutine is suspended mid-body for good: it completes with TaskCancelledError and
  // frees itself if its owner let go.
  void AbandonFrame(std::coroutine_handle<> handle) noexcept {
    exception = std::make_exception_ptr(TaskCancelledError(kDroppedTaskMessage));
    if (state.Complete()) handle.destroy();
  }

  std::exception_ptr exception;
  bool observed = false;
};

template <typename T>
class TaskPromise final : public TaskPromiseBase {
 public:
  Task<T> get_return_object() noexcept;

  template <typename Value>
  requires std::is_convertible_v<Value&&, T>
  void return_value(Value&& value) { result.emplace(std::forward<Value>(value)); }

  T& Result() {
    RethrowIfFailed();
    return *result;
  }

  static void Abandon(std::coroutine_handle<> handle) noexcept {
    std::coroutine_handle<TaskPromise>::from_address(handle.address())
        .promise()
        .AbandonFrame(handle);
  }

 private:
  std::optional<T> result;
};

template <>
class TaskPromise<void> final : public TaskPromiseBase {
 public:
  Task<void> get_return_object() noexcept;
  void return_void() const noexcept {}
  void Result() { RethrowIfFailed(); }

  static void Abandon(std::coroutine_handle<> handle) noexcept {
    std::coroutine_handle<TaskPromise>::from_address(handle.address())
        .promise()
        .AbandonFrame(handle);
  }
};

// What the task's own functions and the combinators reach inside a task through.
struct TaskAccess {
  template <typename T>
  static TaskState& State(Task<T>& task) {
    return task.handle.promise().state;
  }
  template <typename T>
  static bool IsEmpty(const Task<T>& task) {
    return !task.handle;
  }
};

// co_await on a task from any coroutine.
template <typename T>
class TaskAwaiter final : public TaskWaiter {
 public:
  explicit TaskAwaiter(std::coroutine_handle<TaskPromise<T>> task) : task(task) {}

  [[nodiscard]] bool await_ready() const {
    if (!task) throw std::logic_error("Task: awaiting an empty task");
    return task.promise().state.IsCompleted();
  }
  template <typename Promise>
  bool await_suspend(std::coroutine_handle<Promise> awaiting) {
    resumePoint.Capture(awaiting, AbandonFor<Promise>());
    return task.promise().state.Register(*this);
  }
  T await_resume() const {
    if constexpr (std::is_void_v<T>) {
      task.promise().Result();
    } else {
      return std::move(task.promise().Result());
    }
  }

  void OnTaskCompleted() noexcept override { resumePoint.Resume(); }

 private:
  std::coroutine_handle<TaskPromise<T>> task;
  ResumePoint resumePoint;
};

}  // namespace detail

template <typename T>
class Task {
  static_assert(!std::is_reference_v<T>, "Task results are values");

 public:
  using promise_type = detail::TaskPromise<T>;

  // Empty: nothing runs and nothing completes.
  Task() = default;
  Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Release();
      handle = std::exchange(other.handle, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Release(); }

  [[nodiscard]] bool IsCompleted() const noexcept {
    return handle && handle.promise().state.IsCompleted();
  }

  // Once completed: the result, or the task's exception thrown. Awaiting moves the result out.
  decltype(auto) Result() {
    if (!IsCompleted())
      throw std::logic_error("Task: the result was asked for before it completed");
    return handle.promise().Result();
  }

  detail::TaskAwaiter<T> operator co_await() const noexcept {
    return detail::TaskAwaiter<T>(handle);
  }

 private:
  friend promise_type;
  friend struct detail::TaskAccess;

  explicit Task(std::coroutine_handle<promise_type> handle) : handle(handle) {}

  void Release() noexcept {
    if (!handle) return;
    // A running frame is let go and frees itself when it completes.
    if (handle.promise().state.Detach()) handle.destroy();
    handle = {};
  }

  std::coroutine_handle<promise_type> handle;
};

namespace detail {

template <typename T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
  return Task<T>(std::coroutine_handle<TaskPromise>::from_promise(*this));
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
  return Task<void>(std::coroutine_handle<TaskPromise>::from_promise(*this));
}

}  // namespace detail

// A task that has completed already.
template <typename T>
Task<std::decay_t<T>> CompletedTask(T value) {
  co_return std::move(value);
}
Task<void> CompletedTask();

}  // namespace engine
