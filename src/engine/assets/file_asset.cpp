/*
 * Counts asset ids up from 1, atomically across threads.
 */
#include "engine/assets/file_asset.h"

#include <atomic>

namespace engine {

std::uint64_t NextAssetId() {
  static std::atomic<std::uint64_t> next = 1;
  return next++;
}

}  // namespace engine
