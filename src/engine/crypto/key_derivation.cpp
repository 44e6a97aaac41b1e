/*
 * Derives key bytes from a password and salt with OpenSSL's PBKDF2, after checking that the
 * arguments fit its int parameters.
 */
#include "engine/crypto/key_derivation.h"

#include <climits>

#include <openssl/evp.h>

#include "engine/crypto/aes_cbc.h"

namespace engine {

std::vector<std::byte> DerivePbkdf2HmacSha1(std::span<const std::byte> password,
                                            std::span<const std::byte> salt, int iterations,
                                            std::size_t length) {
  constexpr auto kLargest = static_cast<std::size_t>(INT_MAX);
  // Checked before the casts below, which could otherwise turn a large size into a negative or
  // shortened length. The iteration count must be at least 1.
  if (password.size() > kLargest || salt.size() > kLargest || length > kLargest || iterations < 1) {
    throw CryptoError("Cannot derive a key: arguments out of range");
  }
  std::vector<std::byte> key(length);
  if (PKCS5_PBKDF2_HMAC(
          reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()),
          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
          iterations, EVP_sha1(), static_cast<int>(length),
          reinterpret_cast<unsigned char*>(key.data())) != 1) {
    throw CryptoError("Cannot derive a key");
  }
  return key;
}

}  // namespace engine
