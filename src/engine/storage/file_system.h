#pragma once

// Whole-file storage behind one interface, so tests can inject faults at any step.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileSystemError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IFileSystem {
 public:
  // 16 MiB: far above any settings, scene or resource file, far below what exhausts memory.
  static constexpr std::size_t kMaxReadBytes = 16 * 1024 * 1024;

  virtual ~IFileSystem() = default;

  // The whole file, or nothing when it does not exist. Throws FileSystemError otherwise, also
  // when the path (its symbolic links followed) is not a regular file or holds more than
  // kMaxReadBytes.
  [[nodiscard]] virtual std::optional<std::string> ReadFile(const std::filesystem::path& path) = 0;
  // Creates or truncates, writes everything and fsyncs the file before returning.
  virtual void WriteFile(const std::filesystem::path& path, std::string_view contents) = 0;
  // Replaces `to` atomically when it exists.
  virtual void Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // A second name for the file at `from` (a hard link): both stay until one is removed or
  // renamed over. Throws FileSystemError, also when `to` exists or the file system has no hard
  // links.
  virtual void Link(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // A missing file is not an error.
  virtual void Remove(const std::filesystem::path& path) = 0;
  // Makes renames and removals inside the folder durable.
  virtual void SyncFolder(const std::filesystem::path& folder) = 0;
  virtual void CreateFolders(const std::filesystem::path& folder) = 0;
  [[nodiscard]] virtual bool Exists(const std::filesystem::path& path) = 0;
  // Names of the entries in `folder`, sorted; none when the folder does not exist.
  [[nodiscard]] virtual std::vector<std::string> ListFolder(
      const std::filesystem::path& folder) = 0;
};

// Write to "<path>.tmp-<pid>-<random>", then rename over `path`: a reader sees the old file or
// the new one, never a torn one, and two writers, even in two processes, never share a
// temporary file. When a step fails, the temporary file is removed and the error rethrown.
void WriteFileAtomically(IFileSystem& files, const std::filesystem::path& path,
                         std::string_view contents);

// Removes the temporary files of `path` that writers which have ended left behind (a crash
// between write and rename), and the "<path>.tmp" of older versions. Throws FileSystemError.
void RemoveStaleTemporaries(IFileSystem& files, const std::filesystem::path& path);

}  // namespace engine
