// The save's costs, for a save like the game's (level, user, a wallet of three currencies, ad
// and rate-us records): building the model from its owners' components and packing it (BSON,
// AES) beside building the same document with libbson directly and encrypting it with EVP
// (goal: at most 1.5 times that), and the same through the JSON object; reading it back
// (unpack, convert, parse); and a full write to disk with its syncs and links.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <bson/bson.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "engine/loop/wall_clock.h"
#include "engine/storage/disk_file_system.h"
#include "recording_reporter.h"
#include "saves/local_save_worker.h"
#include "saves/save_component.h"
#include "saves/save_component_types.h"
#include "saves/save_converter.h"
#include "saves/save_fields.h"
#include "saves/save_model.h"
#include "saves/save_packer.h"
#include "saves/save_parser.h"
#include "wallet/wallet_save_data.h"

namespace {

using corvane::SaveFieldVisitor;

// The section names, field names and values in these components are repeated by hand in
// BM_BaselineRawBsonAndEvp. Change one side and the other must follow, or the ratio compares
// different documents.
struct LevelSave final : corvane::ISaveComponent {
  static constexpr corvane::SaveComponentAttribute kSaveComponent{"LevelSave"};
  std::int32_t level = 37;
  void Visit(SaveFieldVisitor& visitor) { VisitSaveField(visitor, "Level", level); }
};

struct UserSave final : corvane::ISaveComponent {
  static constexpr corvane::SaveComponentAttribute kSaveComponent{"User"};
  std::string name = "YOU";
  void Visit(SaveFieldVisitor& visitor) { VisitSaveField(visitor, "Name", name); }
};

// The game's own wallet component, holding three accounts.
std::shared_ptr<corvane::WalletSaveData> Wallet() {
  auto wallet = std::make_shared<corvane::WalletSaveData>();
  // Each entry is currency, amount, then spent, the same order and numbers as the table in the raw
  // baseline.
  wallet->Accounts = {{"Coins", 1250.0, 300.0}, {"Gems", 12.0, 0.0}, {"Keys", 3.0, 1.0}};
  return wallet;
}

struct AdDisableSaveData final : corvane::ISaveComponent {
  static constexpr corvane::SaveComponentAttribute kSaveComponent{"Ads"};
  bool shouldDisable = false;
  void Visit(SaveFieldVisitor& visitor) { VisitSaveField(visitor, "ShouldDisable", shouldDisable); }
};

struct AdvertiserSaveData final : corvane::ISaveComponent {
  static constexpr corvane::SaveComponentAttribute kSaveComponent{"AdvertiserSaveData"};
  // The raw baseline writes this same number as a literal, since a BSON date is a count of
  // milliseconds.
  corvane::DateTime lastAdWatch = corvane::DateTimeFromMilliseconds(1'797'761'472'345);
  void Visit(SaveFieldVisitor& visitor) {
    VisitSaveField(visitor, "LastAdWatchUTCTime", lastAdWatch);
  }
};

struct RateSaveData final : corvane::ISaveComponent {
  static constexpr corvane::SaveComponentAttribute kSaveComponent{"RateUs"};
  corvane::DateTime rateTime = corvane::DateTimeFromMilliseconds(1'797'000'000'000);
  bool rated = false;
  void Visit(SaveFieldVisitor& visitor) {
    VisitSaveField(visitor, "RateTime", rateTime);
    VisitSaveField(visitor, "Rated", rated);
  }
};

// A fixed instant in place of the current time, so that the header is the same in each iteration
// and run. The parser's clock returns it too.
const corvane::DateTime kSaveDate = corvane::DateTimeFromMilliseconds(1'797'761'472'345);

// Registers the six component types that BuildModel puts in a model. A component added there needs
// its entry here as well.
std::shared_ptr<const corvane::SaveComponentTypes> Types() {
  auto types = std::make_shared<corvane::SaveComponentTypes>();
  types->Add<LevelSave>()
      .Add<UserSave>()
      .Add<corvane::WalletSaveData>()
      .Add<AdDisableSaveData>()
      .Add<AdvertiserSaveData>()
      .Add<RateSaveData>();
  return types;
}

// Fixed bytes, so that each run packs under the same key material.
corvane::SaveKeyMaterial Material() {
  corvane::SaveKeyMaterial material;
  material.keyData.fill(std::byte{0x42});
  material.salt.fill(std::byte{0x24});
  return material;
}

// What the saver does: a fresh component from each owner, then the model.
std::shared_ptr<const corvane::SaveModel> BuildModel() {
  // The 8 is the serialization version. It also appears in the parser's construction and in the
  // raw baseline's header, and the three have to agree.
  return std::make_shared<const corvane::SaveModel>(
      corvane::SerializationHeader(kSaveDate, 8),
      corvane::SaveComponents{std::make_shared<LevelSave>(), std::make_shared<UserSave>(), Wallet(),
                              std::make_shared<AdDisableSaveData>(),
                              std::make_shared<AdvertiserSaveData>(),
                              std::make_shared<RateSaveData>()});
}

struct Services {
  corvane::SavePacker packer{Material()};
  corvane::SaveParser parser{Types(), 8, [] { return kSaveDate; }};
  corvane::SaveConverter converter;
};

// Built on the first call and then shared. The benchmarks call it before their loops, so setting
// up the packer and parser is not timed.
Services& Shared() {
  static Services services;
  return services;
}

// As the game writes a save: the model, its BSON, encrypted.
void BM_SaveBuildAndPack(benchmark::State& state) {
  Services& services = Shared();
  for (auto _ : state) {
    // Built inside the loop on purpose: allocating the components is part of what a save costs,
    // and the ratio is meant to include it.
    const auto model = BuildModel();
    benchmark::DoNotOptimize(services.packer.PackDocument(services.parser.ToBson(*model)));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveBuildAndPack);

// Through the JSON object, as the tools and the development dump go.
void BM_SaveBuildAndPackThroughJson(benchmark::State& state) {
  Services& services = Shared();
  for (auto _ : state) {
    const auto model = BuildModel();
    // Differs from BM_SaveBuildAndPack only in going through ToJson and Pack, so the gap between
    // the two is the price of the JSON object.
    benchmark::DoNotOptimize(services.packer.Pack(services.parser.ToJson(*model)));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveBuildAndPackThroughJson);

// The same document with libbson's own calls, encrypted with EVP under the same kind of key.
void BM_BaselineRawBsonAndEvp(benchmark::State& state) {
  // 16 bytes is the key length of AES-128, the cipher chosen below.
  std::array<unsigned char, 16> key{};
  key.fill(0x42);
  for (auto _ : state) {
    bson_t document;
    bson_init(&document);
    bson_t child;
    // The child writes straight into its parent's buffer, so the parent must not be touched until
    // the matching end call. That is why one `child` can serve each section in turn.
    BSON_APPEND_DOCUMENT_BEGIN(&document, "header", &child);
    BSON_APPEND_DATE_TIME(&child, "saveDate", corvane::Milliseconds(kSaveDate));
    BSON_APPEND_INT32(&child, "serializationVersion", 8);
    bson_append_document_end(&document, &child);
    BSON_APPEND_DOCUMENT_BEGIN(&document, "LevelSave", &child);
    BSON_APPEND_INT32(&child, "Level", 37);
    bson_append_document_end(&document, &child);
    BSON_APPEND_DOCUMENT_BEGIN(&document, "User", &child);
    BSON_APPEND_UTF8(&child, "Name", "YOU");
    bson_append_document_end(&document, &child);
    BSON_APPEND_DOCUMENT_BEGIN(&document, "Wallet", &child);
    bson_t accounts;
    BSON_APPEND_ARRAY_BEGIN(&child, "accounts", &accounts);
    // BSON stores an array as a document whose keys are "0", "1", "2", so the index is written out
    // as text next to each account.
    const std::array<std::tuple<const char*, const char*, double, double>, 3> wallet{
        {{"0", "Coins", 1250.0, 300.0}, {"1", "Gems", 12.0, 0.0}, {"2", "Keys", 3.0, 1.0}}};
    for (const auto& [index, currency, amount, spent] : wallet) {
      // The innermost of four open levels: account, accounts, child, document. They have to be
      // closed in that order.
      bson_t account;
      BSON_APPEND_DOCUMENT_BEGIN(&accounts, index, &account);
      BSON_APPEND_UTF8(&account, "currency", currency);
      BSON_APPEND_DOUBLE(&account, "amount", amount);
      BSON_APPEND_DOUBLE(&account, "spent", spent);
      bson_append_document_end(&accounts, &account);
    }
    bson_append_array_end(&child, &accounts);
    bson_append_document_end(&document, &child);
    BSON_APPEND_DOCUMENT_BEGIN(&document, "Ads", &child);
    BSON_APPEND_BOOL(&child, "ShouldDisable", false);
    bson_append_document_end(&document, &child);
    BSON_APPEND_DOCUMENT_BEGIN(&document, "AdvertiserSaveData", &child);
    BSON_APPEND_DATE_TIME(&child, "LastAdWatchUTCTime", 1'797'761'472'345);
    bson_append_document_end(&document, &child);
    BSON_APPEND_DOCUMENT_BEGIN(&document, "RateUs", &child);
    BSON_APPEND_DATE_TIME(&child, "RateTime", 1'797'000'000'000);
    BSON_APPEND_BOOL(&child, "Rated", false);
    bson_append_document_end(&document, &child);

    // Room for the 16-byte IV, the document and up to 16 bytes of padding. CBC padding adds a
    // whole block when the length is already a multiple of 16, so 320 bytes become 336 and the
    // buffer is exactly filled.
    std::vector<unsigned char> raw(16 + document.len + 16);
    // A new IV for each document, put in front of the ciphertext. The init call below reads it
    // from there.
    RAND_bytes(raw.data(), 16);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(context, EVP_aes_128_cbc(), nullptr, key.data(), raw.data());
    int written = 0;
    int last = 0;
    // Writes whole blocks only. For a document of 300 bytes it writes 288, and the final call adds
    // the last 12 with their padding as one more block.
    EVP_EncryptUpdate(context, raw.data() + 16, &written, bson_get_data(&document),
                      static_cast<int>(document.len));
    EVP_EncryptFinal_ex(context, raw.data() + 16 + written, &last);
    EVP_CIPHER_CTX_free(context);
    // Cuts the unused padding room: the 300-byte document ends up as 16 + 288 + 16 = 320 bytes out
    // of the 332 reserved.
    raw.resize(16 + static_cast<std::size_t>(written + last));
    benchmark::DoNotOptimize(raw);
    // Frees the buffer that libbson moves to the heap once a document outgrows its inline storage.
    // Each iteration starts a new one.
    bson_destroy(&document);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BaselineRawBsonAndEvp);

void BM_SaveUnpackConvertParse(benchmark::State& state) {
  Services& services = Shared();
  // Packed once, outside the loop, so that only reading is timed.
  const std::vector<std::byte> raw = services.packer.Pack(services.parser.ToJson(*BuildModel()));
  for (auto _ : state) {
    nlohmann::ordered_json json = services.packer.Unpack(raw);
    // Works on `json` in place and must come before FromJson, which reads the result. That is also
    // why each iteration unpacks afresh.
    services.converter.ConvertToLatest(json);
    benchmark::DoNotOptimize(services.parser.FromJson(json));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveUnpackConvertParse);

// Write and sync ".tmp", link ".bak", rename, sync the folder: in a folder of the system's
// temporary folder, so what the disk there costs.
void BM_SaveWriteToDiskWithSync(benchmark::State& state) {
  Services& services = Shared();
  const std::vector<std::byte> raw = services.packer.Pack(services.parser.ToJson(*BuildModel()));
  // The process id keeps two runs at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("twindle-save-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  {
    engine::DiskFileSystem files;
    engine::SystemWallClock clock;
    // Declared last in this block, so it is destroyed before the file system and clock it was
    // given, and all three are gone before the folder is removed.
    corvane::LocalSaveWorker worker(files, folder, clock);
    std::uint64_t build = 0;
    for (auto _ : state) {
      // The build number rises with each write, starting at 1. Asking for the result inside the
      // loop lets a failed write show up as a benchmark error.
      if (!worker.Write(raw, ++build).Result()) state.SkipWithError("the write failed");
    }
  }
  std::filesystem::remove_all(folder);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveWriteToDiskWithSync)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Both ratios share one baseline, and the first is the one the 1.5 goal applies to. Reading back
  // and writing to disk have no baseline and report only their own times.
  bench::RunWithRatios(
      {{"save build + pack / raw libbson + EVP", "BM_SaveBuildAndPack", "BM_BaselineRawBsonAndEvp"},
       {"save build + pack through JSON / raw libbson + EVP", "BM_SaveBuildAndPackThroughJson",
        "BM_BaselineRawBsonAndEvp"}});
  benchmark::Shutdown();
  return 0;
}
