#pragma once

// The save's cipher: AES-128-CBC with PKCS#7 under a key made with PBKDF2-HMAC-SHA1.

#include <cstddef>
#include <span>
#include <vector>

#include "engine/crypto/aes_cbc.h"

namespace corvane {

class EncryptionHelper {
 public:
  static constexpr int kKeyDerivationIterations = 1000;

  // PBKDF2-HMAC-SHA1 of `keyData` with `saltData`, 1000 iterations, `sizeBytes` bytes.
  [[nodiscard]] static std::vector<std::byte> GenerateKey(std::span<const std::byte> keyData,
                                                          std::span<const std::byte> saltData,
                                                          std::size_t sizeBytes);
  [[nodiscard]] static std::vector<std::byte> Encrypt(const engine::Aes128Key& key,
                                                      const engine::AesIv& iv,
                                                      std::span<const std::byte> plain);
  // Appended to `out`.
  static void Encrypt(const engine::Aes128Key& key, const engine::AesIv& iv,
                      std::span<const std::byte> plain, std::vector<std::byte>& out);
  // Throws engine::CryptoError for a wrong key or damaged bytes (most of the time; see
  // engine/crypto/aes_cbc.h).
  [[nodiscard]] static std::vector<std::byte> Decrypt(const engine::Aes128Key& key,
                                                      const engine::AesIv& iv,
                                                      std::span<const std::byte> cipher);
};

}  // namespace corvane
