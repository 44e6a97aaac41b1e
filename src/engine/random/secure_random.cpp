#include "engine/random/secure_random.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <openssl/rand.h>

namespace engine {

void SecureRandomBytes(std::span<std::byte> out) {
  // RAND_bytes counts in int, so very large requests go in pieces.
  constexpr std::size_t kLargestDraw = std::numeric_limits<int>::max();
  while (!out.empty()) {
    const std::size_t count = std::min(out.size(), kLargestDraw);
    // unsigned char may alias any object, std::byte included.
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    if (RAND_bytes(bytes, static_cast<int>(count)) != 1) {
      throw std::runtime_error("Cannot draw secure random bytes");
    }
    out = out.subspan(count);
  }
}

}  // namespace engine
