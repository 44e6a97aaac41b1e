// libFuzzer target over reading a save file: unpack (decrypt, BSON, or the UTF-16 text form),
// convert to the current version, parse into the test components (a member of every kind). A
// save that reads cleanly must also write back: its JSON to BSON and back, to the same bytes.
// SaveFormatError is the only failure bad input may cause: anything else escapes and libFuzzer
// reports it.
//
// Inputs are save files under the game's key. The custom mutator mostly decrypts an input,
// mutates the BSON inside and encrypts it again with the same IV, so that mutations get past
// the cipher; otherwise it mutates the bytes as they are.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/settings_reader.h"
#include "engine/crypto/aes_cbc.h"
#include "engine/log/log.h"
#include "engine/storage/disk_file_system.h"
#include "fuzz_support.h"
#include "saves/encryption_helper.h"
#include "saves/save_bson.h"
#include "saves/save_converter.h"
#include "saves/save_encryption_settings.h"
#include "saves/save_format_error.h"
#include "saves/save_packer.h"
#include "saves/save_parser.h"
#include "saves/test_components.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

constexpr std::int32_t kCurrentVersion = 8;
const corvane::DateTime kNow = corvane::DateTimeFromMilliseconds(1'797'761'472'345);

corvane::SaveKeyMaterial GameKeyMaterial() {
  const std::filesystem::path file =
      std::filesystem::path(TWINDLE_FUZZ_ASSETS) / "Resources/Settings/SaveEncryptionSettings.json";
  engine::DiskFileSystem files;
  const std::optional<std::string> text = files.ReadFile(file);
  if (!text) fuzz::Fail("the game's save key settings are missing");
  corvane::SaveEncryptionSettings settings;
  engine::ReadSettings(*text, file.string(), {},
                       [&settings](engine::FieldVisitor& visitor) { settings.Visit(visitor); });
  return corvane::ParseKeyMaterial(settings);
}

struct Pipeline {
  Pipeline()
      : material(GameKeyMaterial()),
        packer(material),
        parser(saves_test::TestComponentTypes(), kCurrentVersion, [] { return kNow; }) {
    engine::log::Configure({.console = false});
    converter.AddConverter(std::make_shared<corvane::DropOlderSavesConverter>(kCurrentVersion));
    const std::vector<std::byte> derived =
        corvane::EncryptionHelper::GenerateKey(material.keyData, material.salt, 16);
    std::copy(derived.begin(), derived.end(), key.begin());
  }

  corvane::SaveKeyMaterial material;
  corvane::SavePacker packer;
  corvane::SaveConverter converter;
  corvane::SaveParser parser;
  engine::Aes128Key key{};
};

Pipeline& Shared() {
  static Pipeline pipeline;
  return pipeline;
}

void ReadSave(std::span<const std::byte> raw) {
  Pipeline& pipeline = Shared();
  nlohmann::ordered_json json = pipeline.packer.Unpack(raw);
  pipeline.converter.ConvertToLatest(json);
  const auto model = pipeline.parser.FromJson(json);
  // What was read writes back, and reads back as it was written.
  const std::vector<std::byte> written = corvane::WriteBsonDocument(pipeline.parser.ToJson(*model));
  const std::vector<std::byte> again =
      corvane::WriteBsonDocument(corvane::ReadBsonDocument(written));
  if (written != again) fuzz::Fail("a save that was read did not write back the same");
}

std::span<const std::byte> AsBytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const std::byte*>(data), size};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    ReadSave(AsBytes(data, size));
  } catch (const corvane::SaveFormatError&) {
    // The expected answer to bad input.
  }
  return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
  const Pipeline& pipeline = Shared();
  if (seed % 4 == 0 || size < 2 * engine::kAesBlockBytes) {
    return LLVMFuzzerMutate(data, size, maxSize);
  }
  engine::AesIv iv;
  std::copy_n(reinterpret_cast<const std::byte*>(data), iv.size(), iv.begin());
  std::vector<std::byte> plain;
  try {
    plain = engine::DecryptAes128Cbc(pipeline.key, iv, AsBytes(data, size).subspan(iv.size()));
  } catch (const engine::CryptoError&) {
    return LLVMFuzzerMutate(data, size, maxSize);
  }
  // Room for the IV and a block of padding.
  const std::size_t room =
      maxSize > 2 * engine::kAesBlockBytes ? maxSize - 2 * engine::kAesBlockBytes : 0;
  if (room == 0) return LLVMFuzzerMutate(data, size, maxSize);
  const std::size_t used = std::min(plain.size(), room);
  plain.resize(room);
  plain.resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(plain.data()), used, room));
  const std::vector<std::byte> cipher = engine::EncryptAes128Cbc(pipeline.key, iv, plain);
  const std::size_t total = iv.size() + cipher.size();
  if (total > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::copy(cipher.begin(), cipher.end(), reinterpret_cast<std::byte*>(data) + iv.size());
  return total;
}
