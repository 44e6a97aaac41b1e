#pragma once

#include "saves/save_packer.h"

namespace support {

// Packs and unpacks with the game's own key, read once from the shipped encryption settings.
[[nodiscard]] const corvane::SavePacker& GameSavePacker();

}  // namespace support
