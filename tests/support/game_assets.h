#pragma once

#include <filesystem>

#include "support/temp_data_folder.h"

namespace support {

// The game's own assets folder, from TWINDLE_ASSETS_DIR (set for every test executable).
[[nodiscard]] std::filesystem::path GameAssetsFolder();
// Copies the game's assets into `folder`, for a test that breaks one of them.
void CopyGameAssets(const TempDataFolder& folder);

}  // namespace support
