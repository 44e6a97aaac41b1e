#pragma once

// Where the player's data lives: $XDG_DATA_HOME/twindle (default ~/.local/share/twindle),
// or the folder given on the command line.

#include <filesystem>
#include <optional>
#include <stdexcept>

namespace engine {

class DataFolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws DataFolderError when neither an override, XDG_DATA_HOME nor HOME gives a folder.
[[nodiscard]] std::filesystem::path ResolveDataFolder(
    const std::optional<std::filesystem::path>& override);

// Creates the folder if missing and proves it writable; throws DataFolderError
// ("Data folder is not writable: <path> (<reason>)") otherwise.
void PrepareDataFolder(const std::filesystem::path& folder);

}  // namespace engine
