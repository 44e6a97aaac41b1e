/*
 * Reads and writes the save as raw bytes through one shared SaveFile. The long constructor or
 * Inject has to run first, because both end in Open, which sets the `file` that reading, writing,
 * KeepAside and Filename dereference. The tasks do the work in their own bodies and await nothing.
 */
#include "saves/local_save_worker.h"

#include "core/app_environment.h"
#include "di/injector.h"
#include "engine/loop/wall_clock.h"
#include "engine/scene/world.h"
#include "engine/storage/file_system.h"

namespace corvane {

LocalSaveWorker::LocalSaveWorker(engine::IFileSystem& files,
                                 const std::filesystem::path& dataFolder,
                                 const engine::IWallClock& clock) {
  Open(files, dataFolder, clock);
}

void LocalSaveWorker::Inject(Injector& injector) {
  filesHeld = injector.Get<engine::IFileSystem>();
  clockHeld = injector.Get<engine::IWallClock>();
  const auto world = injector.Get<engine::World>();
  Open(*filesHeld, AppEnvironment::Of(*world).Setup().dataFolder, *clockHeld);
}

void LocalSaveWorker::Open(engine::IFileSystem& files, const std::filesystem::path& dataFolder,
                           const engine::IWallClock& clock) {
  // The callback refers to the clock without owning it, so Inject stores its pointers in members
  // before calling Open.
  file = SaveFile::For(files, dataFolder / kFileName, [&clock] { return clock.UtcNow(); });
}

std::optional<SaveBytes> LocalSaveWorker::ReadCopy(StoredCopy copy) {
  const std::optional<std::string> contents = file->Read(copy);
  if (!contents) return std::nullopt;
  const auto* bytes = reinterpret_cast<const std::byte*>(contents->data());
  return SaveBytes(bytes, bytes + contents->size());
}

engine::Task<std::optional<SaveBytes>> LocalSaveWorker::Read() {
  co_return ReadCopy(StoredCopy::Latest);
}

engine::Task<std::optional<SaveBytes>> LocalSaveWorker::ReadBackup() {
  co_return ReadCopy(StoredCopy::Backup);
}

void LocalSaveWorker::KeepAside(StoredCopy copy) {
  file->KeepAside(copy);
}

engine::Task<bool> LocalSaveWorker::Write(SaveBytes data, std::uint64_t buildNumber) {
  // The view points into `data`, a by-value parameter that the coroutine frame keeps alive through
  // the call.
  co_return file->Write(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                        buildNumber);
}

}  // namespace corvane
