/*
 * Checks AES-128-CBC and PBKDF2-HMAC-SHA1 against published vectors. The two cipher tests share
 * one key, IV and plaintext decoded from hex, and cover exact output, padding and rejected input.
 * Key derivation is tested on its own and shares just the error type with the cipher.
 */
#include "engine/crypto/aes_cbc.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/crypto/key_derivation.h"
#include "support/hex_bytes.h"

namespace {

using support::FromHex;
using support::ToHex;

template <std::size_t N>
std::array<std::byte, N> Array(std::string_view hex) {
  // The text must decode to at most N bytes, because the copy below does not check the array's
  // end; shorter text leaves zeros in the tail.
  const std::vector<std::byte> bytes = FromHex(hex);
  std::array<std::byte, N> array{};
  std::copy(bytes.begin(), bytes.end(), array.begin());
  return array;
}

// NIST SP 800-38A, F.2.1 (CBC-AES128.Encrypt), first block; PKCS#7 adds a block of padding.
const auto kKey = Array<16>("2b7e151628aed2a6abf7158809cf4f3c");
const auto kIv = Array<16>("000102030405060708090a0b0c0d0e0f");
const auto kPlain = FromHex("6bc1bee22e409f96e93d7e117393172a");

TEST(AesCbcTest, EncryptsTheStandardVectorAndAddsOneBlockOfPadding) {
  const std::vector<std::byte> cipher = engine::EncryptAes128Cbc(kKey, kIv, kPlain);
  ASSERT_EQ(cipher.size(), 32U);
  EXPECT_EQ(ToHex(std::span(cipher).first(16)), "7649abac8119b246cee98e9b12e9197d");
  EXPECT_EQ(engine::DecryptAes128Cbc(kKey, kIv, cipher), kPlain);
  // PKCS#7 adds 1 to 16 bytes, so empty input still gives one block, just as 16 bytes give 32.
  EXPECT_EQ(engine::EncryptAes128Cbc(kKey, kIv, {}).size(), 16U);
}

TEST(AesCbcTest, AWrongKeyOrAPartialBlockIsAnError) {
  const std::vector<std::byte> cipher = engine::EncryptAes128Cbc(kKey, kIv, kPlain);
  auto otherKey = kKey;
  otherKey[0] ^= std::byte{1};
  // Padding that happens to check out under the wrong key is possible but not for this vector.
  EXPECT_THROW((void)engine::DecryptAes128Cbc(otherKey, kIv, cipher), engine::CryptoError);
  // 31 bytes end one short of the second block.
  EXPECT_THROW((void)engine::DecryptAes128Cbc(kKey, kIv, std::span(cipher).first(31)),
               engine::CryptoError);
  // Even an empty plaintext encrypts to 16 bytes, so an empty ciphertext cannot be valid.
  EXPECT_THROW((void)engine::DecryptAes128Cbc(kKey, kIv, {}), engine::CryptoError);
}

TEST(KeyDerivationTest, MatchesThePbkdf2HmacSha1Vectors) {
  // RFC 6070.
  const auto password = support::AsBytes("password");
  const auto salt = support::AsBytes("salt");
  EXPECT_EQ(ToHex(engine::DerivePbkdf2HmacSha1(password, salt, 1, 20)),
            "0c60c80f961f0e71f3a9b524af6012062fe037a6");
  EXPECT_EQ(ToHex(engine::DerivePbkdf2HmacSha1(password, salt, 2, 20)),
            "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957");
  EXPECT_THROW((void)engine::DerivePbkdf2HmacSha1(password, salt, 0, 20), engine::CryptoError);
}

}  // namespace
