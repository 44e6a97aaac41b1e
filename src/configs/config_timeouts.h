#pragma once

// Deadlines on the wall clock for the configuration wait: each elapses on a worker thread.

#include <memory>
#include <mutex>

#include "configs/config_fetcher.h"
#include "engine/loop/wall_clock.h"

namespace engine {
class IExecutor;
class WallTimer;
}  // namespace engine

namespace corvane {

class Injector;

class ConfigTimeouts {
 public:
  ConfigTimeouts();
  // Timeouts that had not elapsed are dropped.
  ~ConfigTimeouts();
  ConfigTimeouts(const ConfigTimeouts&) = delete;
  ConfigTimeouts& operator=(const ConfigTimeouts&) = delete;

  void Inject(Injector& injector);

  // A delay that elapses at `deadline` on the wall clock; its callback then runs on a worker.
  [[nodiscard]] ConfigDelay Until(engine::MonotonicTime deadline);

 private:
  std::shared_ptr<engine::IWallClock> clock;
  std::shared_ptr<engine::IExecutor> workers;
  std::mutex mutex;
  // Made at the first wait: a start whose configuration is there at once needs no thread.
  std::unique_ptr<engine::WallTimer> timer;
};

}  // namespace corvane
