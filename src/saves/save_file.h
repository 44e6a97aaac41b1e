#pragma once

// One save file and its companions in the data folder: "<file>.tmp" while a save is written,
// "<file>.bak" the save before the last write, "<file>.corrupt-<UTC stamp>" copies that could
// not be used. Every store on one path shares one SaveFile, so writes to the file are one at a
// time and in build order, from any thread.
//
// A write never leaves the file absent or torn: the new save is written to ".tmp" and synced,
// the current save gets a second name ".bak" (a hard link, so the file itself stays), ".tmp" is
// renamed over the file in one atomic step, and the folder is synced. A copy that could not be
// used is kept aside first, and then ".bak" (the save that was loaded) is left as it is.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/file_system.h"
#include "saves/save_io.h"

namespace corvane {

class SaveFile {
  struct PassKey {};

 public:
  using UtcNow = std::function<std::chrono::system_clock::time_point()>;

  static constexpr std::string_view kTemporarySuffix = ".tmp";
  static constexpr std::string_view kBackupSuffix = ".bak";

  // The SaveFile of `path` while one is alive, else a new one. `files` must outlive it.
  [[nodiscard]] static std::shared_ptr<SaveFile> For(engine::IFileSystem& files,
                                                     const std::filesystem::path& path,
                                                     UtcNow utcNow);

  SaveFile(PassKey, engine::IFileSystem& files, std::filesystem::path path, UtcNow utcNow);

  [[nodiscard]] const std::filesystem::path& Path() const { return path; }
  [[nodiscard]] std::filesystem::path BackupPath() const;

  // The copy's bytes, or none when it does not exist. Throws engine::FileSystemError when it
  // cannot be read (not a regular file, larger than 16 MiB, no permission).
  [[nodiscard]] std::optional<std::string> Read(StoredCopy copy);
  // Keeps the copy aside as a ".corrupt-" copy, once per content: asking again before the copy
  // changes does nothing. A latest copy kept aside also keeps ".bak" as it is at the next write.
  // Failures are logged.
  void KeepAside(StoredCopy copy);
  // Stores `contents` as built `buildNumber`-th (0: not ordered). Skips a save built before the
  // one written last (true). On failure logs the reason and returns false; the previous save is
  // still in place then, unless only the final folder sync failed.
  bool Write(std::string_view contents, std::uint64_t buildNumber);

 private:
  [[nodiscard]] std::filesystem::path PathOf(StoredCopy copy) const;
  [[nodiscard]] std::filesystem::path TemporaryPath() const;
  void Commit(std::string_view contents);
  void RefreshBackup();

  engine::IFileSystem& files;
  const std::filesystem::path path;
  const UtcNow utcNow;
  std::mutex mutex;
  std::uint64_t lastWritten = 0;
  bool latestKeptAside = false;
  bool backupKeptAside = false;
};

}  // namespace corvane
