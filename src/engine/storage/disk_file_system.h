/*
 * Declares the disk-backed implementation of the storage interface. It has no data members: each
 * call opens what it needs and closes it before returning, so nothing carries over between calls.
 */
#pragma once

#include "engine/storage/file_system.h"

namespace engine {

// POSIX files with fsync; error messages name the path and the system's reason.
class DiskFileSystem final : public IFileSystem {
 public:
  [[nodiscard]] std::optional<std::string> ReadFile(const std::filesystem::path& path) override;
  // Not atomic by itself, since it truncates the target first; WriteFileAtomically therefore gives
  // it a temporary name.
  void WriteFile(const std::filesystem::path& path, std::string_view contents) override;
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  void Link(const std::filesystem::path& from, const std::filesystem::path& to) override;
  void Remove(const std::filesystem::path& path) override;
  void SyncFolder(const std::filesystem::path& folder) override;
  void CreateFolders(const std::filesystem::path& folder) override;
  [[nodiscard]] bool Exists(const std::filesystem::path& path) override;
  [[nodiscard]] std::vector<std::string> ListFolder(const std::filesystem::path& folder) override;
};

}  // namespace engine
