#include "engine/async/async_runtime.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>

#include <fmt/core.h>

namespace engine {

namespace {

constexpr const char* kDelayCancelled = "Delay was cancelled";
constexpr const char* kDelayShutDown = "Delay was cancelled: the async runtime shut down";
constexpr const char* kNoRuntime = "Delay: no async runtime is running";

std::mutex installedMutex;
std::shared_ptr<AsyncRuntime> installedRuntime;
// Read on every await: kept apart from the pointer so that no lock is taken for it.
std::atomic<std::thread::id> installedMainThread;
// Set while this thread runs a job posted through PostToThreadPool: a continuation that belongs
// on the pool can then go on in place.
thread_local bool runningPoolJob = false;

std::exception_ptr Cancelled(const char* message) {
  return std::make_exception_ptr(TaskCancelledError(message));
}

Task<void> CancelledTask(const char* message) {
  throw TaskCancelledError(message);
  co_return;
}

// What one delay holds until it fires or is cancelled. Whoever holds it last (the timer, or the
// scheduling call when the timer is gone) ends the delay: a delay whose timer went without
// firing fails as shut down.
struct DelayState {
  DelayState() = default;
  DelayState(const DelayState&) = delete;
  DelayState& operator=(const DelayState&) = delete;
  ~DelayState() {
    completion.SetException(Cancelled(kDelayShutDown));
    token.Release();
  }

  TaskCompletion<void> completion;
  OutsideWorkTracker::Token token;
  std::optional<std::stop_callback<std::function<void()>>> onStop;
};

// Parameters by value: cancelling destroys the stop callback that calls this, captures and all.
void CancelMainThreadDelay(std::weak_ptr<AsyncRuntime> weakRuntime, TimerId timer,
                           TaskCompletion<void> completion) {
  completion.SetException(Cancelled(kDelayCancelled));
  const auto runtime = weakRuntime.lock();
  if (!runtime) return;
  // Engine timers are the main thread's; the delay has ended already, this only tidies up.
  runtime->PostToMainThread([weakRuntime, timer] {
    if (const auto live = weakRuntime.lock()) live->GetEngine().Timers().Cancel(timer);
  });
}

// Marks the thread as running a pool job while it lives; a manual executor may run jobs inside
// jobs, so it puts back what was there.
class PoolJobMark {
 public:
  PoolJobMark() : outer(std::exchange(runningPoolJob, true)) {}
  ~PoolJobMark() { runningPoolJob = outer; }
  PoolJobMark(const PoolJobMark&) = delete;
  PoolJobMark& operator=(const PoolJobMark&) = delete;

 private:
  bool outer;
};

class ResumeHolder {
 public:
  ResumeHolder(std::coroutine_handle<> handle, detail::AbandonFunction abandon)
      : handle(handle), abandon(abandon) {}
  ResumeHolder(const ResumeHolder&) = delete;
  ResumeHolder& operator=(const ResumeHolder&) = delete;
  ~ResumeHolder() {
    if (handle && abandon != nullptr) abandon(handle);
  }

  void Run() { std::exchange(handle, {}).resume(); }

 private:
  std::coroutine_handle<> handle;
  detail::AbandonFunction abandon;
};

}  // namespace

// [SECTION] Installation

AsyncRuntime::Scope::Scope(Engine& engine, IExecutor& executor) {
  std::lock_guard lock(installedMutex);
  if (installedRuntime) throw std::logic_error("AsyncRuntime: another runtime is installed");
  runtime = std::make_shared<AsyncRuntime>(PassKey{}, engine, executor);
  installedRuntime = runtime;
  installedMainThread.store(runtime->MainThreadId(), std::memory_order_release);
}

AsyncRuntime::Scope::~Scope() {
  {
    std::lock_guard lock(installedMutex);
    installedRuntime.reset();
    installedMainThread.store(std::thread::id{}, std::memory_order_release);
  }
  runtime->Shutdown();
}

AsyncRuntime::AsyncRuntime(PassKey, Engine& engine, IExecutor& executor)
    : engine(engine),
      executor(executor),
      mainThreadId(std::this_thread::get_id()),
      nextFrames(std::make_unique<NextFrameQueue>(engine)) {}

AsyncRuntime::~AsyncRuntime() = default;

std::shared_ptr<AsyncRuntime> AsyncRuntime::Current() {
  std::lock_guard lock(installedMutex);
  return installedRuntime;
}

bool AsyncRuntime::IsShutDown() const {
  std::lock_guard lock(mutex);
  return !open;
}

void AsyncRuntime::Shutdown() {
  std::unique_ptr<WallTimer> timer;
  {
    std::lock_guard lock(mutex);
    open = false;
    timer = std::move(wallTimer);
  }
  // Pending wall-clock delays fail here, on this thread; a timer thread stuck in a callback is
  // left to finish it.
  timer.reset();
  nextFrames.reset();
}

// [SECTION] Posting

void AsyncRuntime::PostToMainThread(std::function<void()> job) {
  std::function<void()> dropped;
  {
    std::lock_guard lock(mutex);
    if (open) {
      engine.MainQueue().Post(std::move(job));
      return;
    }
    dropped = std::move(job);
  }
}

void AsyncRuntime::PostToThreadPool(std::function<void()> job) {
  // The pool may drop the job inside Post (after its own shutdown). Holding the job here too
  // makes that drop, which may end a coroutine that posts again, happen after the lock.
  auto shared = std::make_shared<std::function<void()>>(std::move(job));
  std::lock_guard lock(mutex);
  if (open) {
    executor.Post([shared] {
      const PoolJobMark mark;
      (*shared)();
    });
  }
  // Unlocked before `shared` goes: it is declared first.
}

void AsyncRuntime::EnqueueNextFrame(std::function<void()> job) {
  if (nextFrames) nextFrames->Enqueue(std::move(job));
}

OutsideWorkTracker::Token AsyncRuntime::BeginOutsideWork(std::string_view what,
                                                         std::chrono::milliseconds timeout) {
  std::lock_guard lock(mutex);
  if (!open) return {};
  return engine.OutsideWork().Begin(what, engine.WallClock().Now() + timeout);
}

// [SECTION] Delays

Task<void> AsyncRuntime::MainThreadDelay(double seconds, std::stop_token stop) {
  const double clamped =
      std::isnan(seconds)
          ? 0.0
          : std::clamp(seconds, 0.0, std::chrono::duration<double>(kLongestDelay).count());
  auto state = std::make_shared<DelayState>();
  Task<void> task = state->completion.GetTask();
  const TimerId timer = engine.After(clamped, [state] { state->completion.SetResult(); });
  if (stop.stop_possible()) {
    std::weak_ptr<AsyncRuntime> weakRuntime = weak_from_this();
    state->onStop.emplace(std::move(stop), [weakRuntime, timer, completion = state->completion] {
      CancelMainThreadDelay(weakRuntime, timer, completion);
    });
  }
  return task;
}

Task<void> AsyncRuntime::WallClockDelay(std::chrono::milliseconds delay, std::stop_token stop) {
  auto state = std::make_shared<DelayState>();
  Task<void> task = state->completion.GetTask();
  WallTimerId id;
  {
    std::lock_guard lock(mutex);
    if (!open) return CancelledTask(kDelayShutDown);
    if (!wallTimer) wallTimer = std::make_unique<WallTimer>(engine.WallClock());
    const MonotonicTime deadline = engine.WallClock().Now() + delay;
    // Before the timer can fire: the callback releases it.
    state->token =
        engine.OutsideWork().Begin(fmt::format("Delay of {} ms", delay.count()), deadline);
    id = wallTimer->Schedule(deadline, [weakRuntime = weak_from_this(), state] {
      // Completed on the pool, never here: a continuation that took its time would hold back
      // every timer after it. Gone with the runtime, the delay ends as shut down.
      const auto runtime = weakRuntime.lock();
      if (!runtime) return;
      runtime->PostToThreadPool([state] {
        // Released after the continuation ran: what it posts to the main thread is then there
        // before a headless run stops waiting.
        state->completion.SetResult();
        state->token.Release();
      });
    });
  }
  if (stop.stop_possible()) {
    std::weak_ptr<AsyncRuntime> weakRuntime = weak_from_this();
    state->onStop.emplace(std::move(stop), [weakRuntime, id, completion = state->completion] {
      CancelWallClockDelay(weakRuntime, id, completion);
    });
  }
  return task;
}

void AsyncRuntime::CancelWallClockDelay(std::weak_ptr<AsyncRuntime> weakRuntime, WallTimerId id,
                                        TaskCompletion<void> completion) {
  completion.SetException(Cancelled(kDelayCancelled));
  const auto runtime = weakRuntime.lock();
  if (!runtime) return;
  std::function<void()> removed;
  {
    std::lock_guard lock(runtime->mutex);
    if (runtime->wallTimer) removed = runtime->wallTimer->Cancel(id);
  }
  // `removed` goes here, after the lock, and takes the delay's state with it.
}

bool IsMainThread() {
  return installedMainThread.load(std::memory_order_acquire) == std::this_thread::get_id();
}

std::chrono::milliseconds SecondsToMilliseconds(double seconds) {
  // Also false for NaN.
  if (!(seconds > 0.0)) return std::chrono::milliseconds{0};
  // The nudge keeps 4.35 s from coming out as 4349 ms through its binary fraction.
  const double milliseconds = std::floor(seconds * 1000.0 + 1e-6);
  if (milliseconds >= static_cast<double>(kLongestDelay.count())) return kLongestDelay;
  return std::chrono::milliseconds{static_cast<std::chrono::milliseconds::rep>(milliseconds)};
}

Task<void> Delay(double seconds, std::stop_token stop) {
  if (stop.stop_requested()) return CancelledTask(kDelayCancelled);
  const auto runtime = AsyncRuntime::Current();
  if (!runtime) return CancelledTask(kNoRuntime);
  if (IsMainThread()) return runtime->MainThreadDelay(seconds, std::move(stop));
  const std::chrono::milliseconds delay = SecondsToMilliseconds(seconds);
  if (delay.count() == 0) return CompletedTask();
  return runtime->WallClockDelay(delay, std::move(stop));
}

// [SECTION] Combinators

Task<void> WhenAll(std::vector<Task<void>> tasks) {
  std::exception_ptr firstFailure;
  for (Task<void>& task : tasks) {
    try {
      co_await task;
    } catch (...) {
      if (!firstFailure) firstFailure = std::current_exception();
    }
  }
  if (firstFailure) std::rethrow_exception(firstFailure);
}

namespace detail {

namespace {

// Waits on two tasks at once through their waiter slots, and gives back the slot of the one
// that did not win so that it can be awaited later.
class WhenAnyState final {
 public:
  explicit WhenAnyState(std::array<TaskState*, 2> tasks)
      : entries{Entry(*this, 0, *tasks[0]), Entry(*this, 1, *tasks[1])} {}

  Task<std::size_t> Start(const std::shared_ptr<WhenAnyState>& self) {
    Task<std::size_t> task = completion.GetTask();
    std::optional<std::size_t> completedAlready;
    {
      std::lock_guard lock(mutex);
      try {
        for (Entry& entry : entries) {
          if (!entry.task.Register(entry)) {
            completedAlready = entry.index;
            break;
          }
          entry.registered = true;
        }
      } catch (...) {
        Decide(self);
        throw;
      }
      if (completedAlready) Decide(self);
      if (AnyRegistered()) keepAlive = self;
    }
    if (completedAlready) completion.SetResult(*completedAlready);
    return task;
  }

 private:
  struct Entry final : TaskWaiter {
    Entry(WhenAnyState& owner, std::size_t index, TaskState& task)
        : owner(owner), index(index), task(task) {}
    void OnTaskCompleted() noexcept override { owner.Completed(index); }

    WhenAnyState& owner;
    std::size_t index;
    TaskState& task;
    bool registered = false;
  };

  void Completed(std::size_t index) noexcept {
    std::shared_ptr<WhenAnyState> self;
    bool won = false;
    {
      std::lock_guard lock(mutex);
      // Set whenever a slot is registered; this copy keeps the state alive to the end of the
      // call, whoever lets go last.
      self = keepAlive;
      entries[index].registered = false;
      if (!decided) {
        won = true;
        Decide(nullptr);
      }
      if (!AnyRegistered()) keepAlive.reset();
    }
    if (won) completion.SetResult(index);
  }

  // Under the lock. A slot that cannot be taken back belongs to a task completing right now,
  // which will call in.
  void Decide(const std::shared_ptr<WhenAnyState>& self) noexcept {
    decided = true;
    for (Entry& entry : entries) {
      if (entry.registered && entry.task.Unregister(entry)) entry.registered = false;
    }
    if (self && AnyRegistered()) keepAlive = self;
  }

  [[nodiscard]] bool AnyRegistered() const {
    return entries[0].registered || entries[1].registered;
  }

  std::mutex mutex;
  std::array<Entry, 2> entries;
  bool decided = false;
  TaskCompletion<std::size_t> completion;
  // Held while a task may still call in.
  std::shared_ptr<WhenAnyState> keepAlive;
};

}  // namespace

Task<std::size_t> WhenAnyOf(std::array<TaskState*, 2> tasks) {
  for (std::size_t index = 0; index < tasks.size(); ++index) {
    if (tasks[index]->IsCompleted()) return CompletedTask(index);
  }
  auto state = std::make_shared<WhenAnyState>(tasks);
  return state->Start(state);
}

// [SECTION] Resuming

std::function<void()> ResumeJob(std::coroutine_handle<> handle, AbandonFunction abandon) {
  return [holder = std::make_shared<ResumeHolder>(handle, abandon)] { holder->Run(); };
}

void ResumeOnMainThread(std::coroutine_handle<> handle, AbandonFunction abandon) {
  std::function<void()> job = ResumeJob(handle, abandon);
  // With no runtime the job is dropped here, ending the coroutine.
  if (const auto runtime = AsyncRuntime::Current()) runtime->PostToMainThread(std::move(job));
}

void ResumeOnThreadPool(std::coroutine_handle<> handle, AbandonFunction abandon) {
  std::function<void()> job = ResumeJob(handle, abandon);
  if (const auto runtime = AsyncRuntime::Current()) runtime->PostToThreadPool(std::move(job));
}

void ResumePoint::Capture(std::coroutine_handle<> awaiting, AbandonFunction onAbandon) {
  handle = awaiting;
  abandon = onAbandon;
  runtime = AsyncRuntime::Current();
  onMainThread = IsMainThread();
}

void ResumePoint::Resume() noexcept {
  // Copied out first: resuming frees the awaiter this lives in.
  const std::coroutine_handle<> awaiting = handle;
  const std::shared_ptr<AsyncRuntime> target = std::move(runtime);
  if (!target || (!onMainThread && runningPoolJob)) {
    awaiting.resume();
    return;
  }
  if (onMainThread) {
    target->PostToMainThread(ResumeJob(awaiting, abandon));
  } else {
    target->PostToThreadPool(ResumeJob(awaiting, abandon));
  }
}

}  // namespace detail

}  // namespace engine
