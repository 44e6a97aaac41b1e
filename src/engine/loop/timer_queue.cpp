#include "engine/loop/timer_queue.h"

#include "engine/log/logged_call.h"

namespace engine {

TimerId TimerQueue::Schedule(double now, double delaySeconds, std::function<void()> callback) {
  // Anything not positive waits for the next phase; NaN compares false and lands here too.
  const double due = delaySeconds > 0.0 ? now + delaySeconds : now;
  const std::uint64_t id = nextId++;
  timers.emplace(Key{due, id}, std::move(callback));
  dueById.emplace(id, due);
  return TimerId{id};
}

bool TimerQueue::Cancel(TimerId id) {
  const auto found = dueById.find(id.value);
  if (found == dueById.end()) return false;
  timers.erase(Key{found->second, id.value});
  dueById.erase(found);
  return true;
}

void TimerQueue::RunDue(double now) {
  const std::uint64_t firstNew = nextId;
  auto next = timers.begin();
  while (next != timers.end() && next->first.first <= now + kTolerance) {
    if (next->first.second >= firstNew) {
      ++next;
      continue;
    }
    std::function<void()> callback = std::move(next->second);
    dueById.erase(next->first.second);
    timers.erase(next);
    CallLogged("Timer callback", callback);
    // The callback may have added or cancelled timers: start over from the earliest.
    next = timers.begin();
  }
}

}  // namespace engine
