/*
 * Implements whole-file storage on POSIX calls, turning failures into FileSystemError with the
 * action, the path and the system's reason. Descriptors are held by a small owner class, so a
 * throw in the middle of a read or write still closes them. Opening, reading, writing and syncing
 * go through one retry loop for interrupted calls. WriteFile syncs the contents, while SyncFolder
 * syncs the directory entry, so a durable replacement needs write, rename and folder sync in that
 * order.
 */
#include "engine/storage/disk_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

[[nodiscard]] std::string Reason(int error) {
  return std::error_code(error, std::generic_category()).message();
}

[[noreturn]] void Fail(std::string_view action, const std::filesystem::path& path,
                       std::string_view reason) {
  throw FileSystemError(fmt::format("Cannot {} {}: {}", action, path.string(), reason));
}

// Taking errno as an int argument fixes its value before the formatting below can change it.
[[noreturn]] void Fail(std::string_view action, const std::filesystem::path& path, int error) {
  Fail(action, path, Reason(error));
}

[[noreturn]] void TooLarge(const std::filesystem::path& path) {
  Fail("read", path, fmt::format("larger than {} MiB", IFileSystem::kMaxReadBytes / (1024 * 1024)));
}

// Repeats a system call that a signal interrupted.
template <typename Call>
[[nodiscard]] auto RetryOnInterrupt(Call call) {
  for (;;) {
    const auto result = call();
    // errno means something only after a -1, so the result is tested first.
    if (result != -1 || errno != EINTR) return result;
  }
}

// Sole owner of a descriptor; copying is deleted because two owners would close the same number
// twice. A negative value means the open failed, with errno still telling why.
class FileDescriptor {
 public:
  explicit FileDescriptor(int descriptor) : descriptor(descriptor) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (descriptor >= 0) ::close(descriptor);
  }

  [[nodiscard]] int Get() const { return descriptor; }
  [[nodiscard]] bool IsOpen() const { return descriptor >= 0; }

  // Closes now so that the caller hears about late write errors; -1 with errno on failure.
  [[nodiscard]] int Close() { return ::close(std::exchange(descriptor, -1)); }

 private:
  int descriptor;
};

[[nodiscard]] FileDescriptor Open(const std::filesystem::path& path, int flags, mode_t mode = 0) {
  // The temporary is built directly in the caller's variable, which is why this works without a
  // copy or move constructor.
  return FileDescriptor(RetryOnInterrupt([&] { return ::open(path.c_str(), flags, mode); }));
}

}  // namespace

std::optional<std::string> DiskFileSystem::ReadFile(const std::filesystem::path& path) {
  // Non-blocking so that opening a FIFO does not wait for a writer; regular files ignore it.
  FileDescriptor file = Open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (!file.IsOpen()) {
    if (errno == ENOENT) return std::nullopt;
    Fail("read", path, errno);
  }
  // Checked on what was opened, not on the path, which could change in between.
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) Fail("read", path, errno);
  if (S_ISDIR(status.st_mode)) Fail("read", path, EISDIR);
  if (!S_ISREG(status.st_mode)) Fail("read", path, "not a regular file");
  // Exactly 16777216 bytes still pass; one more is refused before any memory is reserved.
  if (static_cast<std::uintmax_t>(status.st_size) > kMaxReadBytes) TooLarge(path);
  std::string contents;
  // Only a hint: a file reporting size 0 is still read until the system returns no more bytes.
  contents.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t count =
        RetryOnInterrupt([&] { return ::read(file.Get(), buffer, sizeof(buffer)); });
    if (count < 0) Fail("read", path, errno);
    if (count == 0) return contents;
    contents.append(buffer, static_cast<std::size_t>(count));
    // A file that grows while it is read, or one whose size the system does not know.
    if (contents.size() > kMaxReadBytes) TooLarge(path);
  }
}

void DiskFileSystem::WriteFile(const std::filesystem::path& path, std::string_view contents) {
  // Truncation happens here, so a later failure leaves an incomplete file under this name.
  FileDescriptor file = Open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (!file.IsOpen()) Fail("write", path, errno);
  while (!contents.empty()) {
    const ssize_t count =
        RetryOnInterrupt([&] { return ::write(file.Get(), contents.data(), contents.size()); });
    if (count < 0) Fail("write", path, errno);
    // A write may take only part of the data: if 4 of 10 bytes go out, the next round offers the
    // other 6. Empty contents skip the loop but still leave an empty, synced file.
    contents.remove_prefix(static_cast<std::size_t>(count));
  }
  // Must succeed before the caller renames the file into place, or a power loss could leave the
  // new name with missing contents.
  if (RetryOnInterrupt([&] { return ::fsync(file.Get()); }) != 0) Fail("write", path, errno);
  // No retry on EINTR: Linux has already released the descriptor.
  if (file.Close() != 0) Fail("write", path, errno);
}

void DiskFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return;
  // Saved at once, because building the message allocates strings and may change errno.
  const int error = errno;
  throw FileSystemError(
      fmt::format("Cannot rename {} to {}: {}", from.string(), to.string(), Reason(error)));
}

void DiskFileSystem::Link(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::link(from.c_str(), to.c_str()) == 0) return;
  const int error = errno;
  throw FileSystemError(
      fmt::format("Cannot link {} to {}: {}", from.string(), to.string(), Reason(error)));
}

void DiskFileSystem::Remove(const std::filesystem::path& path) {
  // ENOENT counts as done, so WriteFileAtomically can clean up a temporary file that was never
  // created.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return;
  Fail("remove", path, errno);
}

void DiskFileSystem::SyncFolder(const std::filesystem::path& folder) {
  FileDescriptor directory = Open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (!directory.IsOpen()) Fail("sync folder", folder, errno);
  // Syncing a file does not cover its name in the folder; that needs a sync of the directory
  // itself.
  if (RetryOnInterrupt([&] { return ::fsync(directory.Get()); }) != 0) {
    Fail("sync folder", folder, errno);
  }
}

void DiskFileSystem::CreateFolders(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // The returned bool is ignored because it is also false when the folder already existed; only
  // `error` tells of a failure.
  if (error) Fail("create folder", folder, error.value());
}

bool DiskFileSystem::Exists(const std::filesystem::path& path) {
  std::error_code error;
  const bool exists = std::filesystem::exists(path, error);
  // A missing path gives false with no error; this throws only when the system could not tell,
  // such as when a parent folder denies access.
  if (error) Fail("check", path, error.value());
  return exists;
}

std::vector<std::string> DiskFileSystem::ListFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::directory_iterator entry(folder, error);
  if (error == std::errc::no_such_file_or_directory) return {};
  std::vector<std::string> names;
  // A failed increment also ends the loop, so `error` is checked afterwards and a partial list is
  // never returned.
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
    names.push_back(entry->path().filename().string());
  if (error) Fail("list", folder, error.value());
  // Directory order is unspecified; sorting gives callers the same order for the same names.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine
