#pragma once

// Completes a Task from a callback, on any thread: the first SetResult or SetException wins and
// later ones return false. Copies share one completion, so callbacks can capture it. When the
// last copy goes without a result set, the task fails with TaskCancelledError, so a callback
// that is dropped (a transfer aborted at shutdown, say) never leaves a task waiting for good.

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/async/task.h"

namespace engine {

namespace detail {

inline constexpr const char* kBrokenCompletionMessage =
    "TaskCompletion: dropped before a result was set";

// A one-shot slot with one waiting coroutine, resumed in place by whoever fills the slot.
template <typename T>
class CompletionState {
 public:
  using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

  template <typename... Args>
  bool TrySetResult(Args&&... args) {
    if (claimed.exchange(true, std::memory_order_acq_rel)) return false;
    result.emplace(std::forward<Args>(args)...);
    Publish();
    return true;
  }
  bool TrySetException(std::exception_ptr error) noexcept {
    if (claimed.exchange(true, std::memory_order_acq_rel)) return false;
    exception = std::move(error);
    Publish();
    return true;
  }

  [[nodiscard]] bool IsSet() const noexcept { return word.load(std::memory_order_acquire) == kSet; }
  // False when the slot is filled already.
  bool Await(std::coroutine_handle<> waiter) noexcept {
    std::uintptr_t expected = 0;
    return word.compare_exchange_strong(expected,
                                        reinterpret_cast<std::uintptr_t>(waiter.address()),
                                        std::memory_order_acq_rel, std::memory_order_acquire);
  }
  T Take() {
    if (exception) std::rethrow_exception(exception);
    if constexpr (!std::is_void_v<T>) return std::move(*result);
  }

 private:
  static constexpr std::uintptr_t kSet = 1;

  void Publish() noexcept {
    const std::uintptr_t previous = word.exchange(kSet, std::memory_order_acq_rel);
    if (previous == 0) return;
    std::coroutine_handle<>::from_address(reinterpret_cast<void*>(previous)).resume();
  }

  std::atomic<bool> claimed{false};
  std::atomic<std::uintptr_t> word{0};
  std::optional<Stored> result;
  std::exception_ptr exception;
};

template <typename T>
class CompletionAwaiter {
 public:
  explicit CompletionAwaiter(CompletionState<T>& state) : state(state) {}

  [[nodiscard]] bool await_ready() const noexcept { return state.IsSet(); }
  bool await_suspend(std::coroutine_handle<> waiter) noexcept { return state.Await(waiter); }
  T await_resume() const { return state.Take(); }

 private:
  CompletionState<T>& state;
};

template <typename T>
Task<T> AwaitCompletion(std::shared_ptr<CompletionState<T>> state) {
  co_return co_await CompletionAwaiter<T>(*state);
}

inline Task<void> AwaitCompletion(std::shared_ptr<CompletionState<void>> state) {
  co_await CompletionAwaiter<void>(*state);
}

template <typename T>
struct CompletionOwner {
  CompletionOwner() = default;
  CompletionOwner(const CompletionOwner&) = delete;
  CompletionOwner& operator=(const CompletionOwner&) = delete;
  ~CompletionOwner() {
    state->TrySetException(std::make_exception_ptr(TaskCancelledError(kBrokenCompletionMessage)));
  }

  std::shared_ptr<CompletionState<T>> state = std::make_shared<CompletionState<T>>();
  std::atomic<bool> taskTaken{false};
};

}  // namespace detail

template <typename T = void>
class TaskCompletion {
 public:
  TaskCompletion() : owner(std::make_shared<detail::CompletionOwner<T>>()) {}

  // The task this completes; one per completion (std::logic_error the second time).
  [[nodiscard]] Task<T> GetTask() {
    if (owner->taskTaken.exchange(true)) {
      throw std::logic_error("TaskCompletion: the task was taken already");
    }
    return detail::AwaitCompletion(owner->state);
  }

  bool SetResult() requires std::is_void_v<T> { return owner->state->TrySetResult(); }

  template <typename Value>
  requires(!std::is_void_v<T> &&
           std::is_constructible_v<T, Value&&>) bool SetResult(Value&& value) {
    return owner->state->TrySetResult(std::forward<Value>(value));
  }

  bool SetException(std::exception_ptr exception) {
    return owner->state->TrySetException(std::move(exception));
  }

 private:
  std::shared_ptr<detail::CompletionOwner<T>> owner;
};

}  // namespace engine
