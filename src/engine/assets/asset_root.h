#pragma once

// The asset root holds Resources/ (loaded by path) and Scenes/. It is found from the
// executable's location: an "assets" folder beside it or above it (the build tree), or
// <prefix>/share/twindle/assets (an installed tree). --assets-dir overrides the search.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

class AssetRootError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[nodiscard]] std::optional<std::filesystem::path> FindAssetRoot(
    const std::filesystem::path& executableFolder);

// The override when given (it must be a folder with Scenes/ in it), else the search above.
// Throws AssetRootError naming where it looked.
[[nodiscard]] std::filesystem::path ResolveAssetRoot(
    const std::optional<std::filesystem::path>& override);

// The folder of the running executable.
[[nodiscard]] std::filesystem::path ExecutableFolder();

}  // namespace engine
