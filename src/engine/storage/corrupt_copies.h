#pragma once

// Files that could not be used, kept beside where they were so that nothing replaces them
// unseen: "<name>.corrupt-<UTC yyyymmdd-hhmmss>" ("-2", "-3" for more in the same second), the
// newest three only.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/storage/file_system.h"

namespace engine {

inline constexpr std::size_t kCorruptCopiesKept = 3;

enum class CorruptCopyMode {
  Move,  // the file goes to the copy's name
  Copy,  // the file stays; the copy is a hard link, or a copy of the bytes where links fail
};

// Makes the copy of `path` and removes the oldest copies beyond kCorruptCopiesKept (those that
// cannot be removed are logged as warnings). Returns the copy's file name. Throws
// FileSystemError when the copy cannot be made.
// `kept` hears the copy's name before old copies go, so its log line comes first; `oldCopyKind`
// names them in the warning ("Old <kind> <name> could not be removed: <reason>").
std::string KeepCorruptCopy(IFileSystem& files, const std::filesystem::path& path,
                            std::chrono::system_clock::time_point utcNow, CorruptCopyMode mode,
                            const std::function<void(const std::string& name)>& kept = {},
                            std::string_view oldCopyKind = "corrupt copy");

}  // namespace engine
