#include "engine/async/wall_timer.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/log/logged_call.h"

namespace engine {

struct WallTimer::State {
  explicit State(IWallClock& clock) : clock(clock) {}

  // Read only while not stopping: a thread left to finish a callback may outlive the clock.
  IWallClock& clock;
  std::mutex mutex;
  std::condition_variable wake;
  // Keyed by (deadline, id) so that equal deadlines keep scheduling order.
  std::map<std::pair<MonotonicTime, std::uint64_t>, std::function<void()>> timers;
  std::map<std::uint64_t, MonotonicTime> deadlines;
  std::uint64_t nextId = 1;
  bool stopping = false;
  // Set while the thread runs callbacks without the lock.
  bool busy = false;
  // Set when the earliest deadline may have moved: the thread looks again.
  bool changed = false;
};

WallTimer::WallTimer(IWallClock& clock) : state(std::make_shared<State>(clock)) {
  thread = std::thread([shared = state] { Run(shared); });
}

WallTimer::~WallTimer() {
  Shutdown();
}

WallTimerId WallTimer::Schedule(MonotonicTime deadline, std::function<void()> callback) {
  std::function<void()> dropped;
  WallTimerId id;
  {
    std::lock_guard lock(state->mutex);
    if (state->stopping) {
      dropped = std::move(callback);
    } else {
      id.value = state->nextId++;
      state->timers.emplace(std::pair{deadline, id.value}, std::move(callback));
      state->deadlines.emplace(id.value, deadline);
      state->changed = true;
    }
  }
  state->wake.notify_all();
  return id;
}

std::function<void()> WallTimer::Cancel(WallTimerId id) {
  std::function<void()> callback;
  {
    std::lock_guard lock(state->mutex);
    const auto found = state->deadlines.find(id.value);
    if (found == state->deadlines.end()) return callback;
    const auto timer = state->timers.find(std::pair{found->second, id.value});
    callback = std::move(timer->second);
    state->timers.erase(timer);
    state->deadlines.erase(found);
    state->changed = true;
  }
  state->wake.notify_all();
  return callback;
}

void WallTimer::Shutdown() {
  std::map<std::pair<MonotonicTime, std::uint64_t>, std::function<void()>> dropped;
  bool busy = false;
  {
    std::lock_guard lock(state->mutex);
    state->stopping = true;
    dropped.swap(state->timers);
    state->deadlines.clear();
    busy = state->busy;
  }
  state->wake.notify_all();
  if (thread.joinable()) {
    // An idle thread sees the stop at once; a busy one may be stuck in a callback.
    if (busy) {
      thread.detach();
    } else {
      thread.join();
    }
  }
  // Destroyed here, after the lock: dropping a callback may complete a task, whose continuation
  // may schedule again.
  dropped.clear();
}

std::size_t WallTimer::Pending() const {
  std::lock_guard lock(state->mutex);
  return state->timers.size();
}

void WallTimer::Run(const std::shared_ptr<State>& state) {
  std::unique_lock lock(state->mutex);
  while (true) {
    state->wake.wait(lock, [&state] { return state->stopping || !state->timers.empty(); });
    if (state->stopping) return;
    const MonotonicTime deadline = state->timers.begin()->first.first;
    state->changed = false;
    const bool woken = state->clock.WaitUntil(
        state->wake, lock, deadline, [&state] { return state->stopping || state->changed; });
    if (woken || state->stopping) continue;

    const MonotonicTime now = state->clock.Now();
    std::vector<std::function<void()>> due;
    while (!state->timers.empty() && state->timers.begin()->first.first <= now) {
      const auto first = state->timers.begin();
      due.push_back(std::move(first->second));
      state->deadlines.erase(first->first.second);
      state->timers.erase(first);
    }
    if (due.empty()) continue;
    state->busy = true;
    lock.unlock();
    for (auto& callback : due)
      CallLogged("Wall timer callback", callback);
    due.clear();
    lock.lock();
    state->busy = false;
  }
}

}  // namespace engine
