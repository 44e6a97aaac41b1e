/*
 * Locates the assets folder by climbing from the executable's folder to the filesystem root and
 * taking the first candidate that contains a Scenes directory. An override must pass the same test
 * and never falls back to the search.
 */
#include "engine/assets/asset_root.h"

#include <fmt/core.h>

namespace engine {

namespace {

bool IsAssetRoot(const std::filesystem::path& folder) {
  // With an error_code, a missing or unreadable path counts as no match instead of throwing.
  std::error_code error;
  return std::filesystem::is_directory(folder / "Scenes", error);
}

}  // namespace

std::optional<std::filesystem::path> FindAssetRoot(const std::filesystem::path& executableFolder) {
  for (std::filesystem::path folder = executableFolder; !folder.empty();
       folder = folder.parent_path()) {
    // From /opt/game/bin this tries /opt/game/bin/assets, /opt/game/bin/share/twindle/assets, then
    // the same two under /opt/game.
    for (const auto& candidate : {folder / "assets", folder / "share" / "twindle" / "assets"}) {
      if (IsAssetRoot(candidate)) return candidate;
    }
    // The root is its own parent, so the loop would not end without this.
    if (folder == folder.root_path()) break;
  }
  return std::nullopt;
}

std::filesystem::path ResolveAssetRoot(const std::optional<std::filesystem::path>& override) {
  if (override) {
    if (IsAssetRoot(*override)) return *override;
    throw AssetRootError(fmt::format("Assets folder {} has no Scenes folder", override->string()));
  }
  const std::filesystem::path executableFolder = ExecutableFolder();
  if (auto found = FindAssetRoot(executableFolder)) return *found;
  throw AssetRootError(fmt::format("No assets folder found beside or above {}; pass --assets-dir",
                                   executableFolder.string()));
}

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::filesystem::current_path(error);
  return executable.parent_path();
}

}  // namespace engine
