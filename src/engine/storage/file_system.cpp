#include "engine/storage/file_system.h"

#include <string>

#include "engine/storage/unique_name.h"

namespace engine {

namespace {

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  const std::filesystem::path parent = path.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

// Older versions wrote "<path>.tmp" itself; still removed as a leftover.
[[nodiscard]] std::string TemporaryPrefix(const std::filesystem::path& path) {
  return path.filename().string() + ".tmp";
}

// `rest` follows the prefix in a file name. A writer that still runs may be about to rename it.
[[nodiscard]] bool IsStale(std::string_view rest) {
  if (rest.empty()) return true;
  if (!rest.starts_with('-')) return false;
  const pid_t writer = ProcessOfSuffix(rest.substr(1));
  return writer > 0 && !IsProcessRunning(writer);
}

}  // namespace

void WriteFileAtomically(IFileSystem& files, const std::filesystem::path& path,
                         std::string_view contents) {
  std::filesystem::path temporary = path;
  temporary += ".tmp-" + UniqueFileSuffix();
  try {
    files.WriteFile(temporary, contents);
    files.Rename(temporary, path);
    files.SyncFolder(FolderOf(path));
  } catch (...) {
    // The caller wants the first error; a leftover temporary file is harmless anyway.
    try {
      files.Remove(temporary);
    } catch (...) {
    }
    throw;
  }
}

void RemoveStaleTemporaries(IFileSystem& files, const std::filesystem::path& path) {
  const std::filesystem::path folder = FolderOf(path);
  const std::string prefix = TemporaryPrefix(path);
  for (const std::string& name : files.ListFolder(folder)) {
    if (!name.starts_with(prefix)) continue;
    if (IsStale(std::string_view(name).substr(prefix.size()))) files.Remove(folder / name);
  }
}

}  // namespace engine
