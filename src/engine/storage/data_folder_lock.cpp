#include "engine/storage/data_folder_lock.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/storage/data_folder.h"

namespace engine {

namespace {

[[noreturn]] void CannotLock(const std::filesystem::path& folder, int error) {
  throw DataFolderError(fmt::format("Cannot lock the data folder {} ({})", folder.string(),
                                    std::generic_category().message(error)));
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / kFileName;
  // Close-on-exec: a program the game starts must not keep the folder locked after the game.
  descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (descriptor < 0) CannotLock(folder, errno);
  if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return;
  const int error = errno;
  ::close(descriptor);
  if (error == EWOULDBLOCK) {
    throw DataFolderError(fmt::format("Another Twindle is using {}", folder.string()));
  }
  CannotLock(folder, error);
}

DataFolderLock::~DataFolderLock() {
  // Closing the only descriptor of the open file releases the lock.
  ::close(descriptor);
}

}  // namespace engine
