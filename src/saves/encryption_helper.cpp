/*
 * Keeps the save format's choice of key derivation, iteration count and cipher in one place and
 * leaves the work to the engine's crypto functions. It holds no state: callers pass the key and IV
 * each time, and decryption needs the pair that encryption used.
 */
#include "saves/encryption_helper.h"

#include "engine/crypto/key_derivation.h"

namespace corvane {

std::vector<std::byte> EncryptionHelper::GenerateKey(std::span<const std::byte> keyData,
                                                     std::span<const std::byte> saltData,
                                                     std::size_t sizeBytes) {
  // The iteration count is part of the format: another count derives another key, and saves
  // already written would no longer decrypt.
  return engine::DerivePbkdf2HmacSha1(keyData, saltData, kKeyDerivationIterations, sizeBytes);
}

std::vector<std::byte> EncryptionHelper::Encrypt(const engine::Aes128Key& key,
                                                 const engine::AesIv& iv,
                                                 std::span<const std::byte> plain) {
  return engine::EncryptAes128Cbc(key, iv, plain);
}

void EncryptionHelper::Encrypt(const engine::Aes128Key& key, const engine::AesIv& iv,
                               std::span<const std::byte> plain, std::vector<std::byte>& out) {
  engine::EncryptAes128Cbc(key, iv, plain, out);
}

std::vector<std::byte> EncryptionHelper::Decrypt(const engine::Aes128Key& key,
                                                 const engine::AesIv& iv,
                                                 std::span<const std::byte> cipher) {
  return engine::DecryptAes128Cbc(key, iv, cipher);
}

}  // namespace corvane
