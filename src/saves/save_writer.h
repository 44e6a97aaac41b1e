#pragma once

// Writes the saves the scheduler builds: each is converted and encrypted on a worker thread,
// then stored on the main thread through the local store and then the remote one. Saves built
// one after another may be converted at the same time; the stores keep the one built last.
// A normal exit finishes the saves under way, for a bounded time.

#include <cstdint>
#include <deque>
#include <memory>

#include "di/injectable.h"
#include "engine/loop/wall_clock.h"
#include "saves/save_data.h"

namespace engine {
class Engine;
class IExecutor;
}  // namespace engine

namespace corvane {

class ISaveIoWorker;
class ISavePacker;
class ISaveParser;

class SaveWriter final : public IInjectable, public std::enable_shared_from_this<SaveWriter> {
 public:
  void Inject(Injector& injector) override;

  // Main thread. A save without a model is ignored.
  void Write(std::shared_ptr<const SaveData> save);
  // Main thread: stores every save under way whose conversion ends by `deadline` on the wall
  // clock, waiting for it; logs those it gives up on. True when none is left.
  bool FinishPending(engine::MonotonicTime deadline);
  // Saves built and not yet stored (or given up on).
  [[nodiscard]] std::size_t Pending() const { return jobs.size(); }

 private:
  struct Job;

  void Convert(const std::shared_ptr<Job>& job) const;
  void Store(const std::shared_ptr<Job>& job);

  std::shared_ptr<ISaveParser> saveParser;
  std::shared_ptr<ISavePacker> savePacker;
  std::shared_ptr<ISaveIoWorker> localWorker;
  std::shared_ptr<ISaveIoWorker> remoteWorker;
  std::shared_ptr<engine::IExecutor> workers;
  std::shared_ptr<engine::Engine> engine;
  // In build order.
  std::deque<std::shared_ptr<Job>> jobs;
};

}  // namespace corvane
