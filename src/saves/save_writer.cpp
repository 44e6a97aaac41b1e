#include "saves/save_writer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "di/injector.h"
#include "engine/async/executor.h"
#include "engine/log/log.h"
#include "engine/log/logged_call.h"
#include "engine/loop/engine.h"
#include "engine/loop/outside_work.h"
#include "saves/save_io.h"
#include "saves/save_packer.h"
#include "saves/save_parser.h"

namespace corvane {

namespace {

// A headless run holds its next frame this long at most for a conversion to come back.
constexpr std::chrono::seconds kConversionHold(5);

// The local store first, then the remote one. Each store logs its own failures, and the next
// save tries again.
engine::Task<void> StoreInOrder(std::shared_ptr<ISaveIoWorker> local,
                                std::shared_ptr<ISaveIoWorker> remote, SaveBytes bytes,
                                std::uint64_t buildNumber) {
  try {
    (void)co_await local->Write(bytes, buildNumber);
    (void)co_await remote->Write(std::move(bytes), buildNumber);
  } catch (...) {
    engine::log::Error("Save {} could not be stored: {}", buildNumber,
                       engine::DescribeException(std::current_exception()));
  }
}

}  // namespace

struct SaveWriter::Job {
  std::shared_ptr<const SaveData> save;
  std::mutex mutex;
  std::condition_variable converted;
  // Under the mutex.
  bool done = false;
  std::optional<SaveBytes> bytes;
  // Main thread.
  bool stored = false;
  engine::OutsideWorkTracker::Token pending;
};

void SaveWriter::Inject(Injector& injector) {
  saveParser = injector.Get<ISaveParser>();
  savePacker = injector.Get<ISavePacker>();
  localWorker = injector.Get<ISaveIoWorker>(SaveOrigin::Local);
  remoteWorker = injector.Get<ISaveIoWorker>(SaveOrigin::Remote);
  workers = injector.Get<engine::IExecutor>();
  engine = injector.Get<engine::Engine>();
}

void SaveWriter::Write(std::shared_ptr<const SaveData> save) {
  if (save == nullptr || save->Result() == nullptr) return;
  auto job = std::make_shared<Job>();
  job->save = std::move(save);
  job->pending =
      engine->OutsideWork().Begin("save conversion", engine->WallClock().Now() + kConversionHold);
  jobs.push_back(job);
  engine::MainThreadQueue& mainQueue = engine->MainQueue();
  std::weak_ptr<SaveWriter> writer = weak_from_this();
  // The parser and packer hold no state but their settings, so workers share them freely.
  workers->Post([job, parser = saveParser, packer = savePacker, writer, &mainQueue] {
    std::optional<SaveBytes> bytes;
    try {
      bytes = packer->PackDocument(parser->ToBson(*job->save->Result()));
    } catch (...) {
      engine::log::Error("Save {} could not be converted: {}", job->save->BuildNumber(),
                         engine::DescribeException(std::current_exception()));
    }
    {
      const std::lock_guard lock(job->mutex);
      job->bytes = std::move(bytes);
      job->done = true;
    }
    job->converted.notify_all();
    mainQueue.Post([writer, job] {
      if (const auto self = writer.lock()) self->Store(job);
    });
  });
}

void SaveWriter::Store(const std::shared_ptr<Job>& job) {
  if (job->stored) return;
  job->stored = true;
  job->pending.Release();
  jobs.erase(std::remove(jobs.begin(), jobs.end(), job), jobs.end());
  std::optional<SaveBytes> bytes;
  {
    const std::lock_guard lock(job->mutex);
    bytes = std::move(job->bytes);
  }
  if (!bytes) return;
  // The file store is done when this returns; a store that answers later finishes on its own.
  (void)StoreInOrder(localWorker, remoteWorker, std::move(*bytes), job->save->BuildNumber());
}

bool SaveWriter::FinishPending(engine::MonotonicTime deadline) {
  // Oldest first: a store skips a save older than the one it holds.
  const std::deque<std::shared_ptr<Job>> waiting = jobs;
  for (const auto& job : waiting) {
    bool done = false;
    {
      std::unique_lock lock(job->mutex);
      done = engine->WallClock().WaitUntil(job->converted, lock, deadline,
                                           [&job] { return job->done; });
    }
    if (done) {
      Store(job);
      continue;
    }
    engine::log::Warning("Save {} was still being converted at exit and is not written",
                         job->save->BuildNumber());
  }
  return jobs.empty() ||
         std::all_of(jobs.begin(), jobs.end(), [](const auto& job) { return job->stored; });
}

}  // namespace corvane
