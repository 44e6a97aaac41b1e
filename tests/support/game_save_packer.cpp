/*
 * Builds one packer from the game's key settings on first use and returns that same object from
 * then on.
 */
#include "support/game_save_packer.h"

#include "engine/assets/resources.h"
#include "engine/storage/disk_file_system.h"
#include "saves/save_encryption_settings.h"
#include "support/game_assets.h"

namespace support {

const corvane::SavePacker& GameSavePacker() {
  // Concurrent first calls wait for one initialization; if loading throws, the next call tries
  // again.
  static const corvane::SavePacker packer([] {
    engine::DiskFileSystem files;
    engine::Resources resources(files, GameAssetsFolder() / "Resources");
    return corvane::ParseKeyMaterial(*resources.Load<corvane::SaveEncryptionSettings>(
        corvane::SaveEncryptionSettings::kResourcePath));
  }());
  return packer;
}

}  // namespace support
