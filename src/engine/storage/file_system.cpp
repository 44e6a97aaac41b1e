#include "engine/storage/file_system.h"

namespace engine {

namespace {

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  const std::filesystem::path parent = path.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

}  // namespace

void WriteFileAtomically(IFileSystem& files, const std::filesystem::path& path,
                         std::string_view contents) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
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

}  // namespace engine
