/*
 * Chooses the folder for the player's data and checks that it can be written to. ResolveDataFolder
 * only computes a path and does not check that the folder exists; PrepareDataFolder then creates
 * the folder and probes it with a real file. Failures on both paths end as DataFolderError, with
 * the system's reason in the text where there is one.
 */
#include "engine/storage/data_folder.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>

#include "engine/storage/unique_name.h"

namespace engine {

namespace {

constexpr std::string_view kFolderName = "twindle";
constexpr std::string_view kProbePrefix = ".write-test-";

// An unset variable and one set to nothing both come out as an empty view, so callers test one
// case.
[[nodiscard]] std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

// A relative path is resolved against the working directory at this moment, so a later change of
// directory does not move the folder.
[[nodiscard]] std::filesystem::path Absolute(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) {
    throw DataFolderError(
        fmt::format("No data folder: cannot use \"{}\" ({})", path.string(), error.message()));
  }
  return absolute;
}

[[noreturn]] void NotWritable(const std::filesystem::path& folder, std::error_code error) {
  throw DataFolderError(
      fmt::format("Data folder is not writable: {} ({})", folder.string(), error.message()));
}

[[nodiscard]] std::error_code LastError() {
  return {errno, std::generic_category()};
}

// Creating, filling and deleting a file is what the game will do, so that is the test. The name
// is this start's own: another start probing the same folder must not lose its file to this one.
[[nodiscard]] std::error_code ProbeWrite(const std::filesystem::path& folder) {
  const std::filesystem::path probe = folder / (std::string(kProbePrefix) + UniqueFileSuffix());
  const int descriptor = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) return LastError();
  constexpr std::string_view kProbeContents = "ok\n";
  const ssize_t written = ::write(descriptor, kProbeContents.data(), kProbeContents.size());
  std::error_code error;
  if (written < 0) {
    error = LastError();
  } else if (static_cast<std::size_t>(written) != kProbeContents.size()) {
    // A short write sets no errno, so 2 of the 3 bytes written is reported as a full disk.
    error = std::make_error_code(std::errc::no_space_on_device);
  }
  // The close and the unlink run even after a failed write, so no probe stays behind; `!error`
  // keeps the first reason.
  if (::close(descriptor) != 0 && !error) error = LastError();
  if (::unlink(probe.c_str()) != 0 && !error) error = LastError();
  return error;
}

}  // namespace

std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& override) {
  if (override) return Absolute(*override);
  // Relative values are invalid by the XDG rules and are ignored.
  const std::filesystem::path dataHome(Environment("XDG_DATA_HOME"));
  // "/data" gives "/data/twindle"; an unset variable makes an empty path, which is not absolute,
  // and falls through to HOME.
  if (dataHome.is_absolute()) return dataHome / kFolderName;
  const std::string_view home = Environment("HOME");
  if (!home.empty()) return Absolute(std::filesystem::path(home) / ".local/share" / kFolderName);
  throw DataFolderError("No data folder: set XDG_DATA_HOME or HOME, or pass --data-dir");
}

void PrepareDataFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) NotWritable(folder, error);
  if (!std::filesystem::is_directory(folder, error)) {
    // When the query itself succeeded, `error` is empty and would print as success, so a reason is
    // supplied.
    NotWritable(folder, error ? error : std::make_error_code(std::errc::not_a_directory));
  }
  if (const std::error_code probeError = ProbeWrite(folder)) NotWritable(folder, probeError);
}

}  // namespace engine
