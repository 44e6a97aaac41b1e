#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace engine {

// PBKDF2 with HMAC-SHA1: `length` bytes of key from a password and a salt. Slow on purpose
// (that is the point of the iterations), so derive once and keep the key. Throws CryptoError
// when the library fails.
[[nodiscard]] std::vector<std::byte> DerivePbkdf2HmacSha1(std::span<const std::byte> password,
                                                          std::span<const std::byte> salt,
                                                          int iterations, std::size_t length);

}  // namespace engine
