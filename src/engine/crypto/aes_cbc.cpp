/*
 * Encrypts and decrypts whole buffers with AES-128-CBC through OpenSSL's EVP interface. Both
 * directions go through Run, which appends its result to the caller's vector and restores the old
 * length if the cipher fails. Contexts and the fetched cipher are held by unique_ptr, so a throw
 * leaks neither.
 */
#include "engine/crypto/aes_cbc.h"

#include <climits>
#include <memory>

#include <openssl/evp.h>

namespace engine {

namespace {

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

struct CipherFree {
  void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};

// Fetched once: OpenSSL 3 looks a cipher up again on every use otherwise.
const EVP_CIPHER* Aes128Cbc() {
  // A failed fetch is kept too: the null stays in the static and every later call throws without
  // trying again.
  static const std::unique_ptr<EVP_CIPHER, CipherFree> cipher(
      EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr));
  if (cipher == nullptr) throw CryptoError("AES-128-CBC is not available");
  return cipher.get();
}

const unsigned char* Bytes(std::span<const std::byte> bytes) {
  return reinterpret_cast<const unsigned char*>(bytes.data());
}

unsigned char* Bytes(std::vector<std::byte>& bytes) {
  return reinterpret_cast<unsigned char*>(bytes.data());
}

// The values are those EVP_CipherInit_ex2 expects for its direction argument.
enum class Direction { Decrypt = 0, Encrypt = 1 };

// Appends the result to `output`. `input` must not point into `output`, since the resize may move
// its storage.
void Run(Direction direction, const Aes128Key& key, const AesIv& iv,
         std::span<const std::byte> input, const char* failure, std::vector<std::byte>& output) {
  // EVP takes and returns lengths as int; the spare block leaves room for padding in the count.
  if (input.size() > static_cast<std::size_t>(INT_MAX) - kAesBlockBytes) throw CryptoError(failure);
  const CipherContext context(EVP_CIPHER_CTX_new());
  if (context == nullptr || EVP_CipherInit_ex2(context.get(), Aes128Cbc(), Bytes(key), Bytes(iv),
                                               static_cast<int>(direction), nullptr) != 1) {
    throw CryptoError(failure);
  }
  const std::size_t start = output.size();
  // Room for the largest result. Encrypting 20 bytes reserves 36: the update writes 16, the final
  // call 16 more, and the last resize trims the total to 32.
  output.resize(start + input.size() + kAesBlockBytes);
  // Taken after the resize, which may have moved the buffer.
  unsigned char* target = Bytes(output) + start;
  int written = 0;
  int finalWritten = 0;
  if (EVP_CipherUpdate(context.get(), target, &written, Bytes(input),
                       static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(context.get(), target + written, &finalWritten) != 1) {
    // Drops partial output, so a failed call leaves the caller's earlier bytes as they were. When
    // decrypting, bad padding shows up in the final call.
    output.resize(start);
    throw CryptoError(failure);
  }
  output.resize(start + static_cast<std::size_t>(written) + static_cast<std::size_t>(finalWritten));
}

}  // namespace

std::vector<std::byte> EncryptAes128Cbc(const Aes128Key& key, const AesIv& iv,
                                        std::span<const std::byte> plain) {
  std::vector<std::byte> cipher;
  EncryptAes128Cbc(key, iv, plain, cipher);
  return cipher;
}

void EncryptAes128Cbc(const Aes128Key& key, const AesIv& iv, std::span<const std::byte> plain,
                      std::vector<std::byte>& out) {
  Run(Direction::Encrypt, key, iv, plain, "Cannot encrypt", out);
}

std::vector<std::byte> DecryptAes128Cbc(const Aes128Key& key, const AesIv& iv,
                                        std::span<const std::byte> cipher) {
  // Empty input is refused as well, because padding makes even an empty message one full block.
  if (cipher.empty() || cipher.size() % kAesBlockBytes != 0) {
    throw CryptoError("Cannot decrypt: the data is not a whole number of blocks");
  }
  std::vector<std::byte> plain;
  Run(Direction::Decrypt, key, iv, cipher,
      "Cannot decrypt: wrong key or damaged data (bad padding)", plain);
  return plain;
}

}  // namespace engine
