#pragma once

// Routine: a frame-stepped coroutine on the main thread. A RoutineRunner (routine_runner.h)
// starts it, runs it at once up to its first wait and resumes it in the Routines phase of the
// frame its wait ends in. Every wait that suspends resumes in a later frame, never in the one
// it began in. What a routine can wait for:
//   co_await WaitForSeconds{s};          scaled game time (Time::time)
//   co_await WaitForSecondsRealtime{s};  unscaled time (Time::realtimeSinceStartup)
//   co_await WaitFrames{n};              n frames (at least one)
//   co_await NextFrame();                one frame
//   co_await WaitUntil{predicate};       checked at once, then each frame
//   co_await operation;                  a std::shared_ptr<SceneOperation>: until it is done
//   co_await task;                       a Task<T>: until it completes; gives its result
//   co_await awaited;                    anything with `bool IsWaitOver() const` (a tween):
//                                        checked at once, then each frame, until it says so
// Waits of zero or less seconds (NaN too) resume next frame. Awaiting a completed task or a
// done operation, or a predicate that holds already, does not suspend.

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/async/task.h"
#include "engine/loop/time.h"
#include "engine/scene/scene_operation.h"

namespace engine {

class RoutineRunner;

struct WaitForSeconds {
  double seconds = 0.0;
};
struct WaitForSecondsRealtime {
  double seconds = 0.0;
};
struct WaitFrames {
  std::int64_t frames = 1;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> predicate;
};

// What a routine can wait on by asking it once per frame whether the wait is over. It is kept by
// value in the routine's frame while the routine waits.
template <typename T>
concept PolledAwaitable = std::copy_constructible<T> && requires(const T& awaited) {
  { awaited.IsWaitOver() } -> std::same_as<bool>;
};

namespace detail {

class RoutinePromise;

// What a suspended routine waits for; asked once per frame, from the earliest frame it allows.
class RoutineWait {
 public:
  virtual ~RoutineWait() = default;
  [[nodiscard]] virtual bool IsReady(const Time& time) = 0;
};

}  // namespace detail

class Routine {
 public:
  using promise_type = detail::RoutinePromise;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  // A routine that was never started goes without having run.
  ~Routine();

 private:
  friend class RoutineRunner;
  friend class detail::RoutinePromise;

  explicit Routine(std::coroutine_handle<promise_type> handle) : handle(handle) {}

  std::coroutine_handle<promise_type> handle;
};

namespace detail {

enum class RoutineClock { Game, Realtime };

class SecondsAwaiter final : public RoutineWait {
 public:
  SecondsAwaiter(double seconds, RoutineClock clock) : seconds(seconds), clock(clock) {}

  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<RoutinePromise> routine);
  void await_resume() const noexcept {}
  [[nodiscard]] bool IsReady(const Time& time) override;

 private:
  [[nodiscard]] double Now(const Time& time) const;

  double seconds;
  RoutineClock clock;
  double until = 0.0;
};

class FramesAwaiter final : public RoutineWait {
 public:
  explicit FramesAwaiter(std::int64_t frames) : frames(frames) {}

  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<RoutinePromise> routine);
  void await_resume() const noexcept {}
  [[nodiscard]] bool IsReady(const Time&) override { return true; }

 private:
  std::int64_t frames;
};

class PredicateAwaiter final : public RoutineWait {
 public:
  explicit PredicateAwaiter(std::function<bool()> predicate) : predicate(std::move(predicate)) {}

  [[nodiscard]] bool await_ready() const { return predicate(); }
  void await_suspend(std::coroutine_handle<RoutinePromise> routine);
  // A predicate that threw during a frame's check throws here, inside the routine.
  void await_resume() const {
    if (failure) std::rethrow_exception(failure);
  }
  [[nodiscard]] bool IsReady(const Time&) override;

 private:
  std::function<bool()> predicate;
  std::exception_ptr failure;
};

class OperationAwaiter final : public RoutineWait {
 public:
  explicit OperationAwaiter(std::shared_ptr<SceneOperation> operation)
      : operation(std::move(operation)) {}

  // A null operation counts as done.
  [[nodiscard]] bool await_ready() const noexcept { return !operation || operation->IsDone(); }
  void await_suspend(std::coroutine_handle<RoutinePromise> routine);
  void await_resume() const noexcept {}
  [[nodiscard]] bool IsReady(const Time&) override { return operation->IsDone(); }

 private:
  std::shared_ptr<SceneOperation> operation;
};

// Polled once per frame rather than resumed by the task: a routine may be stopped while it waits,
// and nothing must then call back into its frame.
template <typename T>
class RoutineTaskAwaiter final : public RoutineWait {
 public:
  explicit RoutineTaskAwaiter(Task<T>& task) : task(task) {}

  [[nodiscard]] bool await_ready() const {
    if (TaskAccess::IsEmpty(task)) throw std::logic_error("Task: awaiting an empty task");
    return task.IsCompleted();
  }
  void await_suspend(std::coroutine_handle<RoutinePromise> routine);
  T await_resume() const {
    if constexpr (std::is_void_v<T>) {
      task.Result();
    } else {
      return std::move(task.Result());
    }
  }
  [[nodiscard]] bool IsReady(const Time&) override { return task.IsCompleted(); }

 private:
  Task<T>& task;
};

template <PolledAwaitable T>
class PolledAwaiter final : public RoutineWait {
 public:
  explicit PolledAwaiter(T awaited) : awaited(std::move(awaited)) {}

  [[nodiscard]] bool await_ready() const { return awaited.IsWaitOver(); }
  void await_suspend(std::coroutine_handle<RoutinePromise> routine);
  void await_resume() const noexcept {}
  [[nodiscard]] bool IsReady(const Time&) override { return awaited.IsWaitOver(); }

 private:
  T awaited;
};

class RoutinePromise {
 public:
  Routine get_return_object() noexcept {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
  }
  // Lazy: nothing runs until the runner starts it.
  std::suspend_always initial_suspend() const noexcept { return {}; }
  std::suspend_always final_suspend() const noexcept { return {}; }
  void return_void() const noexcept {}
  void unhandled_exception() noexcept { exception = std::current_exception(); }

  SecondsAwaiter await_transform(WaitForSeconds request) const {
    return SecondsAwaiter(request.seconds, RoutineClock::Game);
  }
  SecondsAwaiter await_transform(WaitForSecondsRealtime request) const {
    return SecondsAwaiter(request.seconds, RoutineClock::Realtime);
  }
  FramesAwaiter await_transform(WaitFrames request) const { return FramesAwaiter(request.frames); }
  FramesAwaiter await_transform(NextFrame) const { return FramesAwaiter(1); }
  PredicateAwaiter await_transform(WaitUntil request) const {
    return PredicateAwaiter(std::move(request.predicate));
  }
  OperationAwaiter await_transform(std::shared_ptr<SceneOperation> operation) const {
    return OperationAwaiter(std::move(operation));
  }
  template <typename T>
  RoutineTaskAwaiter<T> await_transform(Task<T>& task) const {
    return RoutineTaskAwaiter<T>(task);
  }
  // A temporary task lives in the routine's frame until the wait is over.
  template <typename T>
  RoutineTaskAwaiter<T> await_transform(Task<T>&& task) const {
    return RoutineTaskAwaiter<T>(task);
  }

  template <typename T>
  requires PolledAwaitable<std::remove_cvref_t<T>> PolledAwaiter<std::remove_cvref_t<T>>
  await_transform(T&& awaited)
  const { return PolledAwaiter<std::remove_cvref_t<T>>(std::forward<T>(awaited)); }

  // The awaiters' side: suspends on `wait`, resuming no sooner than `extraFrames` frames after
  // the next one.
  void Suspend(RoutineWait& wait, std::int64_t extraFrames);
  [[nodiscard]] const Time& GetTime() const;

  RoutineRunner* runner = nullptr;
  RoutineWait* wait = nullptr;
  std::int64_t earliestFrame = 0;
  std::exception_ptr exception;
};

template <typename T>
void RoutineTaskAwaiter<T>::await_suspend(std::coroutine_handle<RoutinePromise> routine) {
  routine.promise().Suspend(*this, 0);
}

template <PolledAwaitable T>
void PolledAwaiter<T>::await_suspend(std::coroutine_handle<RoutinePromise> routine) {
  routine.promise().Suspend(*this, 0);
}

}  // namespace detail

}  // namespace engine
