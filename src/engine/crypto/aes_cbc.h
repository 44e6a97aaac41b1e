#pragma once

// AES-128 in CBC mode with PKCS#7 padding (OpenSSL's EVP), for data that must not be read or
// changed unnoticed by casual hands. It is not authenticated: a wrong key or damaged bytes show
// only as bad padding most of the time, so callers check what they decrypt.

#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <vector>

namespace engine {

class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kAesBlockBytes = 16;

using Aes128Key = std::array<std::byte, 16>;
using AesIv = std::array<std::byte, kAesBlockBytes>;

// Whole blocks, at least one (the padding always adds some). Throws CryptoError when the
// library fails.
[[nodiscard]] std::vector<std::byte> EncryptAes128Cbc(const Aes128Key& key, const AesIv& iv,
                                                      std::span<const std::byte> plain);
// The same, appended to `out`.
void EncryptAes128Cbc(const Aes128Key& key, const AesIv& iv, std::span<const std::byte> plain,
                      std::vector<std::byte>& out);

// Throws CryptoError ("Cannot decrypt: ...") for a length that is not a whole, non-zero number
// of blocks or for padding that does not check out.
[[nodiscard]] std::vector<std::byte> DecryptAes128Cbc(const Aes128Key& key, const AesIv& iv,
                                                      std::span<const std::byte> cipher);

}  // namespace engine
