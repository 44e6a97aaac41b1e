#include "configs/config_timeouts.h"

#include <utility>

#include "di/injector.h"
#include "engine/async/executor.h"
#include "engine/async/wall_timer.h"

namespace corvane {

ConfigTimeouts::ConfigTimeouts() = default;
ConfigTimeouts::~ConfigTimeouts() = default;

void ConfigTimeouts::Inject(Injector& injector) {
  clock = injector.Get<engine::IWallClock>();
  workers = injector.Get<engine::IExecutor>();
}

ConfigDelay ConfigTimeouts::Until(engine::MonotonicTime deadline) {
  return [this, deadline](std::function<void()> elapsed) {
    std::lock_guard lock(mutex);
    if (!timer) timer = std::make_unique<engine::WallTimer>(*clock);
    // The executor is the engine's and outlives the timer, which drops what had not fired.
    timer->Schedule(deadline, [workers = workers, elapsed = std::move(elapsed)]() mutable {
      workers->Post(std::move(elapsed));
    });
  };
}

}  // namespace corvane
