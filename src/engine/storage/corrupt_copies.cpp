/*
 * Sets a file aside under a timestamped name in its own folder and deletes the oldest such copies
 * beyond a limit. KeepCorruptCopy parses the folder's names first, since both the new name and the
 * later clean-up depend on the copies already there. It then moves the file, or links it with a
 * byte copy as the fallback, and reports the name before removing anything. Errors while making
 * the copy reach the caller; a failed removal is only logged.
 */
#include "engine/storage/corrupt_copies.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <string_view>
#include <vector>

#include <fmt/core.h>

#include "engine/log/log.h"

namespace engine {

namespace {

constexpr std::string_view kCorruptInfix = ".corrupt-";
// Eight digits of date, a dash and six of time, as in "20240131-235959".
constexpr std::size_t kStampLength = 15;

struct CorruptCopy {
  std::string name;
  std::string stamp;
  // A name without a suffix counts as number 1, so the next copy in the same second gets "-2".
  int number = 1;

  // Newest first.
  [[nodiscard]] bool operator<(const CorruptCopy& other) const {
    // Stamps have a fixed width and start with the year, so comparing them as text compares them
    // by time.
    if (stamp != other.stamp) return stamp > other.stamp;
    return number > other.number;
  }
};

[[nodiscard]] bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](char digit) { return digit >= '0' && digit <= '9'; });
}

// Nothing for names that are not copies of the file with this prefix.
[[nodiscard]] std::optional<CorruptCopy> ParseCopy(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return std::nullopt;
  const std::string_view rest = name.substr(prefix.size());
  const std::string_view stamp = rest.substr(0, kStampLength);
  // The length is checked first because substr returns less when the name is short, and stamp[8]
  // would then be out of range.
  if (stamp.size() != kStampLength || stamp[8] != '-' || !AllDigits(stamp.substr(0, 8)) ||
      !AllDigits(stamp.substr(9))) {
    return std::nullopt;
  }
  CorruptCopy copy{.name = std::string(name), .stamp = std::string(stamp)};
  const std::string_view suffix = rest.substr(kStampLength);
  if (suffix.empty()) return copy;
  // Nine digits at most keep the number inside an int.
  if (suffix[0] != '-' || suffix.size() > 10 || !AllDigits(suffix.substr(1))) return std::nullopt;
  copy.number = std::stoi(std::string(suffix.substr(1)));
  return copy;
}

// UTC has no daylight saving shifts, which would make later copies sort before earlier ones.
[[nodiscard]] std::string Stamp(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &utc);
  return std::string(text, length);
}

void CopyBytes(IFileSystem& files, const std::filesystem::path& from,
               const std::filesystem::path& to) {
  const std::optional<std::string> contents = files.ReadFile(from);
  // An empty file still has contents and is copied; only a missing result counts as gone.
  if (!contents) throw FileSystemError(fmt::format("Cannot copy {}: it is gone", from.string()));
  files.WriteFile(to, *contents);
}

}  // namespace

std::string KeepCorruptCopy(IFileSystem& files, const std::filesystem::path& path,
                            std::chrono::system_clock::time_point utcNow, CorruptCopyMode mode,
                            const std::function<void(const std::string& name)>& kept,
                            std::string_view oldCopyKind) {
  const std::filesystem::path folder = path.parent_path();
  const std::string prefix = path.filename().string() + std::string(kCorruptInfix);
  std::vector<CorruptCopy> older;
  for (const std::string& name : files.ListFolder(folder)) {
    if (auto copy = ParseCopy(name, prefix)) older.push_back(std::move(*copy));
  }
  const std::string stamp = Stamp(utcNow);
  int last = 0;
  for (const CorruptCopy& copy : older) {
    if (copy.stamp == stamp) last = std::max(last, copy.number);
  }
  // Counting on from the highest number, not filling gaps, keeps the order within a second: beside
  // an unnumbered copy and a "-3", the new one is "-4".
  const std::string name =
      last == 0 ? prefix + stamp : fmt::format("{}{}-{}", prefix, stamp, last + 1);
  const std::filesystem::path target = folder / name;
  if (mode == CorruptCopyMode::Move) {
    files.Rename(path, target);
  } else {
    try {
      files.Link(path, target);
    } catch (const FileSystemError&) {
      CopyBytes(files, path, target);
    }
  }
  // An exception from the callback would leave the new copy in place and skip the clean-up.
  if (kept) kept(name);
  // The new copy is never among `older`, even when the clock went back and its name sorts first.
  std::sort(older.begin(), older.end());
  // The new copy takes one of the kept places, so the limit must be at least 1. With a limit of 3
  // and four older copies, indexes 2 and 3 are removed, leaving the two newest and the new one.
  for (std::size_t index = kCorruptCopiesKept - 1; index < older.size(); ++index) {
    try {
      files.Remove(folder / older[index].name);
    } catch (const FileSystemError& error) {
      log::Warning("Old {} {} could not be removed: {}", oldCopyKind, older[index].name,
                   error.what());
    }
  }
  return name;
}

}  // namespace engine
