#pragma once

// The settings resource "Settings/SaveEncryptionSettings": the key material and salt every
// save is encrypted with. A product setting, the same for every build that must read the same
// saves. Never logged.

#include <array>
#include <cstddef>
#include <string>

#include "engine/scene/field_visitor.h"

namespace corvane {

struct SaveEncryptionSettings {
  static constexpr const char* kResourcePath = "Settings/SaveEncryptionSettings";

  // 64 hex digits: 32 bytes of key material.
  std::string keyData;
  // 16 hex digits: 8 bytes of salt.
  std::string salt;

  void Visit(engine::FieldVisitor& visitor) {
    visitor.Field("keyData", keyData);
    visitor.Field("salt", salt);
  }
};

struct SaveKeyMaterial {
  std::array<std::byte, 32> keyData{};
  std::array<std::byte, 8> salt{};
};

// Throws std::invalid_argument naming the field (never its value) when a field is not exactly
// its number of hex digits.
[[nodiscard]] SaveKeyMaterial ParseKeyMaterial(const SaveEncryptionSettings& settings);

}  // namespace corvane
