#pragma once

// A save's bytes: a random 16-byte IV in clear, then AES-128-CBC (PKCS#7) of the save's JSON
// object as one BSON document. No magic number, length or checksum. On reading, bytes that do
// not decrypt to BSON are tried as the save's JSON as UTF-16LE text.

#include <cstddef>
#include <span>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/crypto/aes_cbc.h"
#include "saves/save_encryption_settings.h"

namespace corvane {

class ISavePacker {
 public:
  virtual ~ISavePacker() = default;

  // Throws SaveFormatError for a JSON value BSON cannot hold (save_bson.h).
  [[nodiscard]] virtual std::vector<std::byte> Pack(const nlohmann::ordered_json& json) const = 0;
  // The same for a save already written as its BSON document.
  [[nodiscard]] virtual std::vector<std::byte> PackDocument(
      std::span<const std::byte> document) const = 0;
  // Throws SaveFormatError, naming both attempts, when the bytes are neither.
  [[nodiscard]] virtual nlohmann::ordered_json Unpack(std::span<const std::byte> raw) const = 0;
};

class SavePacker final : public ISavePacker {
 public:
  // Bits.
  static constexpr int encKeySize = 128;

  // Derives the key now (PBKDF2, 1000 iterations): once per packer, not per save.
  explicit SavePacker(const SaveKeyMaterial& material);

  [[nodiscard]] std::vector<std::byte> Pack(const nlohmann::ordered_json& json) const override;
  [[nodiscard]] std::vector<std::byte> PackDocument(
      std::span<const std::byte> document) const override;
  // With the IV given; for tests and tools that need the same bytes twice.
  [[nodiscard]] std::vector<std::byte> PackWithIv(const nlohmann::ordered_json& json,
                                                  const engine::AesIv& iv) const;
  [[nodiscard]] std::vector<std::byte> PackDocumentWithIv(std::span<const std::byte> document,
                                                          const engine::AesIv& iv) const;
  [[nodiscard]] nlohmann::ordered_json Unpack(std::span<const std::byte> raw) const override;
  // The BSON document inside an encrypted save; throws engine::CryptoError or SaveFormatError.
  [[nodiscard]] std::vector<std::byte> Decrypt(std::span<const std::byte> raw) const;

 private:
  engine::Aes128Key key{};
};

}  // namespace corvane
