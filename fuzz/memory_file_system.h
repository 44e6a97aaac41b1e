#pragma once

// Files held in memory for the fuzz targets: readers see exactly the bytes they are given, and
// nothing touches the disk.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/file_system.h"

namespace fuzz {

class MemoryFileSystem final : public engine::IFileSystem {
 public:
  void Plant(const std::filesystem::path& path, std::string contents);
  [[nodiscard]] std::optional<std::string> Contents(const std::filesystem::path& path) const;
  [[nodiscard]] std::size_t FileCount() const { return files.size(); }

  [[nodiscard]] std::optional<std::string> ReadFile(const std::filesystem::path& path) override;
  void WriteFile(const std::filesystem::path& path, std::string_view contents) override;
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  void Link(const std::filesystem::path& from, const std::filesystem::path& to) override;
  void Remove(const std::filesystem::path& path) override;
  void SyncFolder(const std::filesystem::path& folder) override;
  void CreateFolders(const std::filesystem::path& folder) override;
  [[nodiscard]] bool Exists(const std::filesystem::path& path) override;
  [[nodiscard]] std::vector<std::string> ListFolder(const std::filesystem::path& folder) override;

 private:
  // Folders exist only as the parents of files.
  std::map<std::filesystem::path, std::string> files;
};

}  // namespace fuzz
