#pragma once

// The local file store: "save.dat" in the data folder. Two instances on the same folder (the
// "Online" and "Offline" stores of this game) share its file and its write lock.

#include <filesystem>
#include <memory>
#include <optional>

#include "di/injectable.h"
#include "saves/save_file.h"
#include "saves/save_io.h"

namespace engine {
class IFileSystem;
class IWallClock;
}  // namespace engine

namespace corvane {

class LocalSaveWorker final : public ISaveIoWorker, public IInjectable {
 public:
  static constexpr std::string_view kFileName = "save.dat";

  // Filled by the container: the data folder's file.
  LocalSaveWorker() = default;
  // `files` and `clock` must outlive the worker.
  LocalSaveWorker(engine::IFileSystem& files, const std::filesystem::path& dataFolder,
                  const engine::IWallClock& clock);

  void Inject(Injector& injector) override;

  [[nodiscard]] engine::Task<std::optional<SaveBytes>> Read() override;
  [[nodiscard]] engine::Task<std::optional<SaveBytes>> ReadBackup() override;
  void KeepAside(StoredCopy copy) override;
  [[nodiscard]] engine::Task<bool> Write(SaveBytes data, std::uint64_t buildNumber) override;

  [[nodiscard]] const std::filesystem::path& Filename() const { return file->Path(); }

 private:
  void Open(engine::IFileSystem& files, const std::filesystem::path& dataFolder,
            const engine::IWallClock& clock);
  [[nodiscard]] std::optional<SaveBytes> ReadCopy(StoredCopy copy);

  std::shared_ptr<SaveFile> file;
  // Kept alive for the file's sake when the container provides them.
  std::shared_ptr<engine::IFileSystem> filesHeld;
  std::shared_ptr<engine::IWallClock> clockHeld;
};

}  // namespace corvane
