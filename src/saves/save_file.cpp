/*
 * Gives stores on the same path one shared object, whose mutex puts reads, copies aside and writes
 * in a line. A write fills the temporary file, refreshes the backup, renames over the save and
 * last syncs the folder. Keeping the latest copy aside sets a flag that makes the next commit
 * leave the backup alone, and a finished commit clears it. Commit and RefreshBackup run with the
 * mutex already held by Write and must not lock it again.
 */
#include "saves/save_file.h"

#include <map>
#include <utility>

#include "engine/log/log.h"
#include "engine/storage/corrupt_copies.h"

namespace corvane {

namespace {

[[nodiscard]] std::filesystem::path FolderOf(const std::filesystem::path& path) {
  const std::filesystem::path parent = path.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

}  // namespace

std::shared_ptr<SaveFile> SaveFile::For(engine::IFileSystem& files,
                                        const std::filesystem::path& path, UtcNow utcNow) {
  static std::mutex registryMutex;
  static std::map<std::filesystem::path, std::weak_ptr<SaveFile>> registry;
  // Different spellings of a path, such as "data/../data/a" and "data/a", meet at one key;
  // symbolic links are not resolved.
  const std::filesystem::path key = std::filesystem::absolute(path).lexically_normal();
  const std::lock_guard lock(registryMutex);
  for (auto entry = registry.begin(); entry != registry.end();) {
    entry = entry->second.expired() ? registry.erase(entry) : std::next(entry);
  }
  std::weak_ptr<SaveFile>& slot = registry[key];
  // A new slot is an empty weak_ptr, whose lock() gives null. When a SaveFile is alive, the files
  // and utcNow passed in are not used.
  if (auto existing = slot.lock()) return existing;
  auto made = std::make_shared<SaveFile>(PassKey{}, files, key, std::move(utcNow));
  slot = made;
  return made;
}

SaveFile::SaveFile(PassKey, engine::IFileSystem& files, std::filesystem::path path, UtcNow utcNow)
    : files(files), path(std::move(path)), utcNow(std::move(utcNow)) {}

std::filesystem::path SaveFile::BackupPath() const {
  std::filesystem::path backup = path;
  backup += kBackupSuffix;
  return backup;
}

std::filesystem::path SaveFile::TemporaryPath() const {
  std::filesystem::path temporary = path;
  temporary += kTemporarySuffix;
  return temporary;
}

std::filesystem::path SaveFile::PathOf(StoredCopy copy) const {
  return copy == StoredCopy::Latest ? path : BackupPath();
}

std::optional<std::string> SaveFile::Read(StoredCopy copy) {
  const std::lock_guard lock(mutex);
  return files.ReadFile(PathOf(copy));
}

void SaveFile::KeepAside(StoredCopy copy) {
  const std::lock_guard lock(mutex);
  bool& kept = copy == StoredCopy::Latest ? latestKeptAside : backupKeptAside;
  if (kept) return;
  const std::filesystem::path from = PathOf(copy);
  try {
    // A missing copy leaves the flag unset, as does a failed attempt, so a later call tries again.
    if (!files.Exists(from)) return;
    const std::string name =
        engine::KeepCorruptCopy(files, from, utcNow(), engine::CorruptCopyMode::Copy);
    kept = true;
    engine::log::Warning("Save {} could not be used; kept as {}", from.string(), name);
  } catch (const engine::FileSystemError& error) {
    engine::log::Error("Save {} could not be used and could not be kept aside: {}", from.string(),
                       error.what());
  }
}

bool SaveFile::Write(std::string_view contents, std::uint64_t buildNumber) {
  const std::lock_guard lock(mutex);
  // With 5 written last, 4 or 5 is skipped, so a late write cannot put an older save over a newer
  // one; 0 is written regardless.
  if (buildNumber != 0 && buildNumber <= lastWritten) return true;
  try {
    Commit(contents);
  } catch (const engine::FileSystemError& error) {
    engine::log::Error("Save could not be written to {}: {}", path.string(), error.what());
    try {
      files.Remove(TemporaryPath());
    } catch (const engine::FileSystemError&) {
      // The first error is the one to report; a leftover ".tmp" is overwritten next time.
    }
    return false;
  }
  // Recorded before the folder sync because the rename has already put this build in place, and an
  // older one must not replace it even if the sync fails.
  if (buildNumber != 0) lastWritten = buildNumber;
  try {
    files.SyncFolder(FolderOf(path));
  } catch (const engine::FileSystemError& error) {
    engine::log::Error("Save written to {} may not survive a power loss: {}", path.string(),
                       error.what());
    return false;
  }
  return true;
}

void SaveFile::Commit(std::string_view contents) {
  // Written and synced before anything else moves, so that the rename never exposes a torn file.
  files.WriteFile(TemporaryPath(), contents);
  // The file that could not be used was kept aside; ".bak" still holds the save loaded instead.
  if (!latestKeptAside) RefreshBackup();
  files.Rename(TemporaryPath(), path);
  // Reached only when the rename succeeded; after a failure the flag stays set and the next try
  // still spares the backup.
  latestKeptAside = false;
}

void SaveFile::RefreshBackup() {
  if (!files.Exists(path)) return;
  const std::filesystem::path backup = BackupPath();
  try {
    // A hard link cannot be made under a name that exists, so the old backup goes first.
    files.Remove(backup);
    try {
      files.Link(path, backup);
    } catch (const engine::FileSystemError&) {
      // A file system without hard links: the bytes are copied instead.
      const std::optional<std::string> current = files.ReadFile(path);
      if (current) files.WriteFile(backup, *current);
    }
    // The backup now has other contents, which may need keeping aside in their turn.
    backupKeptAside = false;
  } catch (const engine::FileSystemError& error) {
    // The save itself is still replaced atomically; only the older copy is missing.
    engine::log::Warning("The previous save could not be kept as {}: {}", backup.string(),
                         error.what());
  }
}

}  // namespace corvane
