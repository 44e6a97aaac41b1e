/*
 * Tests the outer layer of a save file: Pack turns the JSON into BSON and encrypts it with AES-128
 * in CBC mode behind a 16-byte IV, and Unpack reverses that. The key is derived from key data and
 * salt, and the tests compare it with a value computed elsewhere. If decryption does not yield a
 * save, Unpack tries the bytes as UTF-16 text and warns, and when both attempts fail the error
 * reports both.
 */
#include "saves/save_packer.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/crypto/aes_cbc.h"
#include "saves/save_bson.h"
#include "saves/save_format_error.h"
#include "support/hex_bytes.h"
#include "support/log_capture.h"

namespace {

using Json = nlohmann::ordered_json;

// Fills the key data with 0, 1, 2 and so on and the salt with F0, F1 and up. Distinct bytes make a
// swapped or shifted byte change the derived key. The independent key below belongs to exactly
// these bytes.
corvane::SaveKeyMaterial TestMaterial() {
  corvane::SaveKeyMaterial material;
  for (std::size_t index = 0; index < material.keyData.size(); ++index) {
    material.keyData[index] = static_cast<std::byte>(index);
  }
  for (std::size_t index = 0; index < material.salt.size(); ++index) {
    material.salt[index] = static_cast<std::byte>(0xF0 + index);
  }
  return material;
}

// PBKDF2-HMAC-SHA1 of the test material, 1000 iterations, 16 bytes, by an independent tool.
constexpr std::string_view kDerivedKey = "1301f87ca22806ca3fb1a579db6c3228";

const Json kSave = Json::parse(
    R"({"header": {"saveDate": {"$date": 1797761472345}, "serializationVersion": 8},
        "Counter": {"count": 3}})");

// Puts the low byte of each unit first, so the byte order mark U+FEFF comes out as FF FE. A
// character beyond 16 bits is already two units in the view and needs no extra care.
std::vector<std::byte> Utf16Le(std::u16string_view text) {
  std::vector<std::byte> bytes;
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<std::byte>(unit & 0xFF));
    bytes.push_back(static_cast<std::byte>(unit >> 8));
  }
  return bytes;
}

class SavePackerTest : public testing::Test {
 protected:
  // Declared ahead of the packer, so the capture is in place before the packer is constructed and
  // is removed after it is destroyed.
  support::LogCapture log;
  corvane::SavePacker packer{TestMaterial()};
};

// Decrypts by hand with the independent key, so a mistake made alike in Pack and Unpack cannot
// cancel itself out. 32 bytes is the least possible: the IV plus one cipher block, since padding
// fills up even a short text.
TEST_F(SavePackerTest, ASaveIsItsIvThenTheEncryptedBsonUnderTheDerivedKey) {
  const std::vector<std::byte> raw = packer.Pack(kSave);
  ASSERT_GE(raw.size(), 32U);
  EXPECT_EQ((raw.size() - 16) % 16, 0U);
  engine::Aes128Key key;
  const std::vector<std::byte> derived = support::FromHex(kDerivedKey);
  std::copy(derived.begin(), derived.end(), key.begin());
  engine::AesIv iv;
  std::copy_n(raw.begin(), 16, iv.begin());
  EXPECT_EQ(engine::DecryptAes128Cbc(key, iv, std::span(raw).subspan(16)),
            corvane::WriteBsonDocument(kSave));
}

// The IV is new for each Pack, which makes the first 16 bytes differ and, through CBC chaining,
// the blocks after them. Comparing packed bytes therefore says nothing about whether two saves are
// equal.
TEST_F(SavePackerTest, TheSameSavePackedTwiceDiffersButUnpacksTheSame) {
  const std::vector<std::byte> first = packer.Pack(kSave);
  const std::vector<std::byte> second = packer.Pack(kSave);
  EXPECT_NE(first, second);
  EXPECT_NE(std::vector(first.begin(), first.begin() + 16),
            std::vector(second.begin(), second.begin() + 16));
  EXPECT_EQ(packer.Unpack(first), kSave);
  EXPECT_EQ(packer.Unpack(second), kSave);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SavePackerTest, TheTextFormIsReadAfterAWarning) {
  const auto raw = Utf16Le(
      u"\uFEFF{\"header\": {\"saveDate\": \"2026-12-20T10:11:12.345Z\", "
      u"\"serializationVersion\": 8}, \"User\": {\"Name\": \"Zo\u00EB \U0001F600\"}}");
  const Json json = packer.Unpack(raw);
  // The date is still plain text at this point: Unpack parses the JSON but does not turn dates
  // into the tagged form.
  EXPECT_EQ(json["header"]["saveDate"], "2026-12-20T10:11:12.345Z");
  // The accented letter becomes two UTF-8 bytes and the emoji, a surrogate pair in UTF-16, becomes
  // one four-byte sequence and not two of three bytes.
  EXPECT_EQ(json["User"]["Name"].get<std::string>(), "Zo\xC3\xAB \xF0\x9F\x98\x80");
  EXPECT_EQ(
      log.Lines(),
      (std::vector<support::LogLine>{
          {engine::LogLevel::Warning, "Can not decrypt save. May be, raw data is a text string"}}));
}

TEST_F(SavePackerTest, ASaveOfOtherKeySettingsIsNeitherEncryptedSaveNorText) {
  corvane::SaveKeyMaterial other = TestMaterial();
  // Changing one salt byte from F0 to 0 is enough to derive another key.
  other.salt[0] = std::byte{0};
  const std::vector<std::byte> raw = corvane::SavePacker(other).Pack(kSave);
  try {
    (void)packer.Unpack(raw);
    FAIL() << "no error";
  } catch (const corvane::SaveFormatError& error) {
    const std::string message = error.what();
    // Just the frame of the message is checked. The reasons in brackets depend on what the wrong
    // key makes of the bytes, and that changes with the IV of each Pack.
    EXPECT_TRUE(message.starts_with("Save is neither an encrypted save (")) << message;
    EXPECT_NE(message.find(") nor save text ("), std::string::npos) << message;
  }
}

}  // namespace
