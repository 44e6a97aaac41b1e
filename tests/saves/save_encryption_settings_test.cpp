/*
 * Checks the step from the text settings to raw key bytes: the key data must be 64 hex digits and
 * the salt 16, in either case. The same parser is then run on the settings asset that ships with
 * the game, so a bad edit to that asset fails here and not at a player's first save.
 */
#include "saves/save_encryption_settings.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/storage/disk_file_system.h"
#include "support/hex_bytes.h"

namespace {

corvane::SaveEncryptionSettings Settings(std::string keyData, std::string salt) {
  corvane::SaveEncryptionSettings settings;
  settings.keyData = std::move(keyData);
  settings.salt = std::move(salt);
  return settings;
}

// The parentheses matter: with braces this would be a string of two characters, not 64 times 'a'.
const std::string kKeyData(64, 'a');
const std::string kSalt = "0123456789ABCDEF";

TEST(SaveEncryptionSettingsTest, HexDigitsOfEitherCaseAreTheBytes) {
  const corvane::SaveKeyMaterial material = corvane::ParseKeyMaterial(Settings(kKeyData, kSalt));
  EXPECT_EQ(support::ToHex(material.keyData), kKeyData);
  EXPECT_EQ(support::ToHex(material.salt), "0123456789abcdef");
}

// The errors name the field and the expected length but leave the value out, so that key material
// does not end up in logs. The lambda turns success into "no error", which makes a missing
// exception show up as a plain text mismatch.
TEST(SaveEncryptionSettingsTest, AWrongLengthOrDigitNamesTheFieldButNotItsValue) {
  const auto message = [](const corvane::SaveEncryptionSettings& settings) {
    try {
      (void)corvane::ParseKeyMaterial(settings);
    } catch (const std::invalid_argument& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message(Settings(kKeyData.substr(1), kSalt)),
            "Save encryption setting keyData must be 64 hex digits");
  // The length is right here and the final 'g' is the fault, yet the message is the same as for a
  // wrong length.
  EXPECT_EQ(message(Settings(kKeyData, "0123456789abcdeg")),
            "Save encryption setting salt must be 16 hex digits");
  EXPECT_EQ(message(Settings(kKeyData, "")), "Save encryption setting salt must be 16 hex digits");
}

TEST(SaveEncryptionSettingsTest, TheGameShipsValidSettings) {
  engine::DiskFileSystem files;
  engine::Resources resources(
      files, std::filesystem::path(std::getenv("TWINDLE_ASSETS_DIR")) / "Resources");
  const auto settings = resources.Load<corvane::SaveEncryptionSettings>(
      corvane::SaveEncryptionSettings::kResourcePath);
  // An ASSERT, because the next line dereferences the pointer.
  ASSERT_NE(settings, nullptr);
  EXPECT_NO_THROW((void)corvane::ParseKeyMaterial(*settings));
}

}  // namespace
