/*
 * Turns a save document into encrypted bytes and back, with a key derived once in the constructor.
 * The packing calls all end in PackDocumentWithIv, which puts the IV before the ciphertext, and
 * Decrypt takes that layout apart again. Unpack has no marker to go by, so it tries decryption
 * first and plain save text second.
 */
#include "saves/save_packer.h"

#include <algorithm>
#include <exception>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/random/secure_random.h"
#include "saves/encryption_helper.h"
#include "saves/save_bson.h"
#include "saves/save_format_error.h"
#include "saves/save_text.h"

namespace corvane {

SavePacker::SavePacker(const SaveKeyMaterial& material) {
  const std::vector<std::byte> derived =
      EncryptionHelper::GenerateKey(material.keyData, material.salt, encKeySize / 8);
  // The size constant is in bits: 128 / 8 asks for 16 bytes, the length of an AES-128 key.
  std::copy(derived.begin(), derived.end(), key.begin());
}

std::vector<std::byte> SavePacker::Pack(const nlohmann::ordered_json& json) const {
  return PackDocument(WriteBsonDocument(json));
}

std::vector<std::byte> SavePacker::PackDocument(std::span<const std::byte> document) const {
  engine::AesIv iv;
  // CBC needs a fresh, unpredictable IV for each message; with a repeated one, equal documents
  // would give equal bytes.
  engine::SecureRandomBytes(iv);
  return PackDocumentWithIv(document, iv);
}

std::vector<std::byte> SavePacker::PackWithIv(const nlohmann::ordered_json& json,
                                              const engine::AesIv& iv) const {
  return PackDocumentWithIv(WriteBsonDocument(json), iv);
}

std::vector<std::byte> SavePacker::PackDocumentWithIv(std::span<const std::byte> document,
                                                      const engine::AesIv& iv) const {
  std::vector<std::byte> raw;
  // Padding adds 1 to 16 bytes, so one spare block is enough: a 100-byte document becomes 16 + 112
  // = 128 bytes, within the 132 reserved.
  raw.reserve(iv.size() + document.size() + engine::kAesBlockBytes);
  raw.insert(raw.end(), iv.begin(), iv.end());
  EncryptionHelper::Encrypt(key, iv, document, raw);
  return raw;
}

std::vector<std::byte> SavePacker::Decrypt(std::span<const std::byte> raw) const {
  // Padding fills a whole block even for empty input, so 32 bytes is the least possible. The check
  // also keeps the IV copy below in range.
  if (raw.size() < 2 * engine::kAesBlockBytes) {
    throw SaveFormatError(
        fmt::format("{} bytes are fewer than an IV and one encrypted block", raw.size()));
  }
  engine::AesIv iv;
  std::copy_n(raw.begin(), iv.size(), iv.begin());
  return EncryptionHelper::Decrypt(key, iv, raw.subspan(iv.size()));
}

nlohmann::ordered_json SavePacker::Unpack(std::span<const std::byte> raw) const {
  // Holds the first failure's text beyond its handler, so the final error can name both attempts.
  std::string encrypted;
  try {
    return ReadBsonDocument(Decrypt(raw));
  } catch (const std::exception& error) {
    encrypted = error.what();
  }
  engine::log::Warning("Can not decrypt save. May be, raw data is a text string");
  try {
    return ParseSaveText(raw);
  } catch (const std::exception& error) {
    throw SaveFormatError(fmt::format("Save is neither an encrypted save ({}) nor save text ({})",
                                      encrypted, error.what()));
  }
}

}  // namespace corvane
