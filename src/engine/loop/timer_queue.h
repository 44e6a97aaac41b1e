#pragma once

// Real-time timers on the engine clock: they ignore timeScale and fire on the main thread in
// the frame's timer phase, earliest first, ties in the order they were scheduled.

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace engine {

struct TimerId {
  std::uint64_t value = 0;
  bool operator==(const TimerId&) const = default;
};

class TimerQueue {
 public:
  // Frame times are sums of fractions like 1/60: a timer due within this much of now is due,
  // so a 1 s timer fires on frame 60 and not on 61.
  static constexpr double kTolerance = 1e-9;

  // Fires once `delaySeconds` of engine-clock time after `now`. A delay of zero or less (or
  // NaN) fires in the next timer phase, never in the one that is running.
  TimerId Schedule(double now, double delaySeconds, std::function<void()> callback);
  // False when the timer already fired or was cancelled.
  bool Cancel(TimerId id);
  // Fires every timer due at `now` that was scheduled before this call.
  void RunDue(double now);

  [[nodiscard]] std::size_t Pending() const { return timers.size(); }

 private:
  // Keyed by (due time, id) so that equal due times keep scheduling order.
  using Key = std::pair<double, std::uint64_t>;

  std::map<Key, std::function<void()>> timers;
  std::map<std::uint64_t, double> dueById;
  std::uint64_t nextId = 1;
};

}  // namespace engine
