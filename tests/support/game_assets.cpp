/*
 * Finds the asset folder through an environment variable and copies its tree into a test's folder,
 * throwing if a file already exists there.
 */
#include "support/game_assets.h"

#include <cstdlib>
#include <stdexcept>

namespace support {

std::filesystem::path GameAssetsFolder() {
  const char* assets = std::getenv("TWINDLE_ASSETS_DIR");
  if (assets == nullptr) throw std::runtime_error("TWINDLE_ASSETS_DIR is not set");
  return assets;
}

void CopyGameAssets(const TempDataFolder& folder) {
  std::filesystem::copy(GameAssetsFolder(), folder.Path(),
                        std::filesystem::copy_options::recursive);
}

}  // namespace support
