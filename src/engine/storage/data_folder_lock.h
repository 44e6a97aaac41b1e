#pragma once

// One Twindle per data folder: two on one folder would overwrite each other's settings, saves
// and log.

#include <filesystem>
#include <string_view>

namespace engine {

// Holds an advisory lock (flock) on "<folder>/twindle.lock" while it lives. The file stays
// when the lock goes: removing it would let a third process lock a new file while a second
// still holds the old one.
class DataFolderLock {
 public:
  static constexpr std::string_view kFileName = "twindle.lock";

  // Throws DataFolderError: "Another Twindle is using <folder>" when another open lock holds it
  // (in this process too), "Cannot lock the data folder <folder> (<reason>)" otherwise.
  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();

  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  int descriptor = -1;
};

}  // namespace engine
