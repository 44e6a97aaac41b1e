// The save at start: read, chosen, applied to the owners; and the bad files a player may have.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "engine/crypto/aes_cbc.h"
#include "saves/save_packer.h"
#include "saves/save_scheduler.h"
#include "saves/saves_app.h"
#include "support/case_name.h"
#include "support/hex_bytes.h"
#include "support/log_capture.h"

namespace {

using Json = nlohmann::ordered_json;
using saves_test::SavesApp;
using Lines = std::vector<std::string>;

// A save of this build: the counter at 42, the note "kept".
Json StoredJson() {
  // The date is 2026-12-20T10:11:12.345Z in milliseconds since 1970. There is no Probe member, so
  // a start with this save gives the probe its initial state.
  return Json::parse(R"({"header": {"saveDate": {"$date": 1797761472345},
                                    "serializationVersion": 8},
                         "Counter": {"count": 42}, "Note": {"text": "kept"}})");
}

// Passes the length along, so zero bytes within a packed save do not cut the text short.
std::string AsText(const corvane::SaveBytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Leaves the app unstarted, because a test has to plant its files before the start reads them.
class SavesStartTest : public testing::Test {
 protected:
  support::LogCapture log;
  SavesApp app;
};

TEST_F(SavesStartTest, AFirstStartGivesEveryOwnerItsStartAndWritesNothingUntilAsked) {
  app.Start();
  EXPECT_EQ(app.Journal().lines,
            (Lines{"note initial", "note deserialize", "probe initial", "probe deserialize",
                   "counter initial", "counter deserialize"}));
  EXPECT_EQ(app.Get<saves_test::CounterOwner>()->state.count, 100);
  EXPECT_FALSE(app.Get<corvane::SaveScheduler>()->IsBlocked());
  // Idle frames after a first start write nothing, though each owner has just received its initial
  // state.
  app.RunFrames(3);
  EXPECT_EQ(app.OnDisk("save.dat"), std::nullopt);

  app.Get<saves_test::CounterOwner>()->state.count = 7;
  app.SaveNow();
  const Json written = saves_test::UnpackWithGameKey(*app.OnDisk("save.dat"));
  // Compares the whole object, so a stray extra member would fail here too.
  EXPECT_EQ(written["Counter"], Json::parse(R"({"count": 7})"));
  EXPECT_EQ(written["header"]["serializationVersion"], 8);
  // In the owners' order of creation.
  std::vector<std::string> keys;
  // The ordered JSON type keeps members as they stand in the file. A sorting one would hide the
  // order checked here.
  for (const auto& member : written.items())
    keys.push_back(member.key());
  EXPECT_EQ(keys, (Lines{"header", "Note", "Probe", "Counter"}));
}

TEST_F(SavesStartTest, AStoredSaveIsAppliedAndThenEveryOwnerIsPostLoaded) {
  app.Plant("save.dat", saves_test::PackWithGameKey(StoredJson()));
  app.Start();
  EXPECT_EQ(app.Get<saves_test::CounterOwner>()->state.count, 42);
  EXPECT_EQ(app.Get<saves_test::NoteOwner>()->state.text, "kept");
  EXPECT_EQ(app.Journal().lines,
            (Lines{"note deserialize", "probe initial", "probe deserialize", "counter deserialize",
                   "note post-load", "probe post-load", "counter post-load"}));
  // Both stores read the one file: nothing more is said.
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
  EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
}

TEST_F(SavesStartTest, AnUnreadableSaveGivesWayToTheSaveBeforeItWhichStaysAsBak) {
  // Neither decrypts nor parses as save text, so the start has to turn to the .bak file.
  app.Plant("save.dat", "torn by a power loss");
  const corvane::SaveBytes previous = saves_test::PackWithGameKey(StoredJson());
  app.Plant("save.dat.bak", previous);
  app.Start();
  EXPECT_EQ(app.Get<saves_test::CounterOwner>()->state.count, 42);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "The latest save of LocalSaveWorker could not be read; loaded the save "
                           "before it"));
  ASSERT_EQ(app.CorruptCopies().size(), 1U);
  // The unreadable file is kept byte for byte under another name.
  EXPECT_EQ(app.OnDisk(app.CorruptCopies()[0]), "torn by a power loss");

  app.SaveNow();
  EXPECT_EQ(saves_test::UnpackWithGameKey(*app.OnDisk("save.dat"))["Counter"]["count"], 42);
  // A save written now must not push the unreadable file into .bak, since that would destroy the
  // only good save from before.
  EXPECT_EQ(app.OnDisk("save.dat.bak"), AsText(previous));
}

TEST_F(SavesStartTest, AMissingSaveGivesWayToTheSaveBeforeIt) {
  app.Plant("save.dat.bak", saves_test::PackWithGameKey(StoredJson()));
  app.Start();
  EXPECT_EQ(app.Get<saves_test::CounterOwner>()->state.count, 42);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "The latest save of LocalSaveWorker is missing; loaded the save before "
                           "it"));
  // A missing file leaves nothing to keep aside, so no copy is made.
  EXPECT_TRUE(app.CorruptCopies().empty());
}

TEST_F(SavesStartTest, AnOwnerThatCannotLoadIsLoggedAndTheStartGoesOnWithTheSaveKeptAside) {
  // Set before the start, because the load runs inside it.
  app.Journal().failing = {"counter"};
  const corvane::SaveBytes stored = saves_test::PackWithGameKey(StoredJson());
  app.Plant("save.dat", stored);
  app.Start();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Critical error occured during save applying"));
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "Could not insert into saves_test::CounterOwner"));
  EXPECT_EQ(app.Get<saves_test::NoteOwner>()->state.text, "kept");
  // The counter ends at its default 0, not at the 42 in the save nor at a new player's 100: a
  // failed load is not followed by a fresh start for that owner.
  EXPECT_EQ(app.Get<saves_test::CounterOwner>()->state.count, 0);
  // The sequence went on: saving is open.
  EXPECT_FALSE(app.Get<corvane::SaveScheduler>()->IsBlocked());
  // The file itself could be read. It is copied all the same, because the next save replaces the
  // part that did not load.
  ASSERT_EQ(app.CorruptCopies().size(), 1U);

  app.SaveNow();
  // The counter's part, never loaded, survives in the copy.
  EXPECT_EQ(saves_test::UnpackWithGameKey(*app.OnDisk("save.dat"))["Counter"]["count"], 0);
  EXPECT_EQ(app.OnDisk(app.CorruptCopies()[0]), AsText(stored));
}

TEST_F(SavesStartTest, ADebugBuildDumpsTheLoadedSave) {
  // A second application beside the fixture's, with a data folder of its own, so the two starts do
  // not see each other's files.
  SavesApp debug(corvane::BuildType::Debug);
  debug.Plant("save.dat", saves_test::PackWithGameKey(StoredJson()));
  debug.Start();
  const std::optional<std::string> dump = debug.OnDisk("savefile.loaded.json");
  ASSERT_TRUE(dump.has_value());
  // The dump writes dates as readable text, whereas the save planted above gives the same moment
  // in milliseconds.
  EXPECT_EQ(Json::parse(*dump)["header"]["saveDate"],
            Json::parse(R"({"$date": "2026-12-20T10:11:12.345Z"})"));
  // The fixture's app is a release build by default. It gets the same save and must leave no dump.
  app.Plant("save.dat", saves_test::PackWithGameKey(StoredJson()));
  app.Start();
  EXPECT_EQ(app.OnDisk("savefile.loaded.json"), std::nullopt);
}

// [SECTION] Bad files

// How a file for a row is made.
enum class Kind { Bytes, Fifo, Large };

// One bad or unusual file and what the start should make of it. The rows name their fields, and
// C++ requires them in the order declared here.
struct StartBadCase {
  std::string name;
  // Only Bytes uses the bytes below. The other two kinds are made on disk by the test.
  Kind kind = Kind::Bytes;
  std::string bytes;
  // The line that says what happened (contains).
  std::string line;
  // The level at which the line is looked for. The same text at another level does not count.
  engine::LogLevel level = engine::LogLevel::Error;
  // The counter the owner ends with: 100 is a new player's.
  std::int64_t counter = 100;
  // Unreadable: kept aside, and replaced only by the next save.
  bool unreadable = true;
};

// GoogleTest calls this to print a failing row. Without it, the raw memory of the struct would be
// shown.
void PrintTo(const StartBadCase& testCase, std::ostream* out) {
  *out << testCase.name;
}

std::string Packed(const Json& json) {
  return AsText(saves_test::PackWithGameKey(json));
}

// Writes each unit with its low byte first and adds no byte order mark: the character { is 0x007B
// and becomes 7B 00.
std::string Utf16(std::u16string_view text) {
  std::string bytes;
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

std::string Hex(std::string_view hex) {
  const std::vector<std::byte> bytes = support::FromHex(hex);
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The seed is fixed and the standard defines this generator's output, so the bytes are the same in
// each run and on each platform.
std::string RandomBytes(std::size_t count) {
  std::mt19937 generator(13);
  std::string bytes;
  for (std::size_t index = 0; index < count; ++index)
    bytes += static_cast<char>(generator() & 0xFF);
  return bytes;
}

// A well-formed save under other key settings, so the key is the only thing wrong with it.
std::string OtherKeySave() {
  corvane::SaveKeyMaterial other;
  other.keyData.fill(std::byte{0x5A});
  other.salt.fill(std::byte{0xA5});
  engine::AesIv iv{};
  return AsText(corvane::SavePacker(other).PackWithIv(StoredJson(), iv));
}

// Takes JSON and not a number, so a row can also store the version as text.
Json WithVersion(const Json& version) {
  Json json = StoredJson();
  json["header"]["serializationVersion"] = version;
  return json;
}

// Starts of log lines. The test looks for them anywhere in a line, so a row may leave out the part
// that depends on its bytes.
const std::string kProcessing = "Error while processing save by LocalSaveWorker: ";
const std::string kNeither = kProcessing + "Save is neither an encrypted save (";

// A document with two headers, by an independent encoder.
constexpr std::string_view kTwoHeaders =
    "1f000000036865616465720005000000000368656164657200050000000000";
// {"0": {"count": 5}, "1": 2}: what an array holds, as the root document.
constexpr std::string_view kArrayRoot =
    "1f0000000330001000000010636f756e740005000000001031000200000000";

// Fields a row leaves out take their defaults: the line is logged as an error, the player starts
// new with the counter at 100, and the file is kept aside.
std::vector<StartBadCase> BadCases() {
  std::string truncated = Packed(StoredJson());
  // The ciphertext is made of whole 16-byte blocks, so cutting 7 bytes leaves the last block
  // incomplete.
  truncated.resize(truncated.size() - 7);
  Json unknown = StoredJson();
  unknown["Gone"] = Json::parse(R"({"x": 1})");
  Json wrongType = StoredJson();
  // Text in place of a number makes the whole save unreadable, so the player starts new. The
  // header is more lenient: the version given as the text "8" loads in its own row.
  wrongType["Counter"]["count"] = "3";
  Json everyKind = StoredJson();
  // Covers each member of the probe with valid values, some near their limits: the level needs
  // most of 32 bits, the big number most of 64, and the last date is the first moment of the year
  // 0001. It must load without an error or a warning.
  everyKind["Probe"] = Json::parse(R"({"flag": true, "level": -2000000000,
      "big": 9000000000000000000, "ratio": 0.1, "name": "Zo\u00eb", "seen": {"$date": 0},
      "mood": "Restless", "nickname": "Z", "accounts": [{"currency": "Coins", "amount": 1.5}],
      "shows": {"GenericInt": [{"$date": -62135596800000}]}})");
  // The rows show where loading stops. Fewer than 32 bytes cannot hold a 16-byte IV and one block.
  // NotBson decrypts under the right key and fails one step later. Version 7 is below the minimum
  // of 8, so its content is dropped and the counter is 100, yet the file counts as readable and no
  // copy is made. Version 9 is loaded with a warning, and its counter stays 42.
  return {
      {.name = "EveryKindOfMember",
       .bytes = Packed(everyKind),
       .line = "",
       .counter = 42,
       .unreadable = false},
      {.name = "ZeroBytes",
       .line = kNeither + "0 bytes are fewer than an IV and one encrypted block) nor save text "
                          "(Save text is not JSON (at byte 1))"},
      {.name = "FewerThan32Bytes",
       .bytes = std::string(20, 'x'),
       .line = kNeither + "20 bytes are fewer than an IV and one encrypted block)"},
      {.name = "RandomBytes", .bytes = RandomBytes(4096), .line = kNeither},
      {.name = "OtherKeySettings", .bytes = OtherKeySave(), .line = kNeither},
      {.name = "TruncatedCiphertext",
       .bytes = truncated,
       .line = kNeither + "Cannot decrypt: the data is not a whole number of blocks)"},
      {.name = "NotBson",
       .bytes = AsText(saves_test::EncryptWithGameKey("these bytes are no BSON document")),
       .line = kNeither + "Save is not one BSON document)"},
      {.name = "BsonArrayAsRoot",
       .bytes = AsText(saves_test::EncryptWithGameKey(Hex(kArrayRoot))),
       .line = "Save has no header: read as a save of version 8 made now",
       .level = engine::LogLevel::Warning,
       .unreadable = false},
      {.name = "Utf16Text",
       .bytes = Utf16(u"{\"header\": {\"saveDate\": \"2026-12-20T10:11:12.345Z\", "
                      u"\"serializationVersion\": 8}, \"Counter\": {\"count\": 5}}"),
       .line = "Can not decrypt save. May be, raw data is a text string",
       .level = engine::LogLevel::Warning,
       .counter = 5,
       .unreadable = false},
      {.name = "InvalidUtf16Text",
       .bytes = Utf16(u"{\"Counter\": \"") + std::string("\x00\xD8", 2) + Utf16(u"\"}"),
       .line = "nor save text (Save text has an unpaired UTF-16 surrogate)"},
      {.name = "NoHeader",
       .bytes = Packed(Json::parse(R"({"Counter": {"count": 5}})")),
       .line = "Save has no header: read as a save of version 8 made now",
       .level = engine::LogLevel::Warning,
       .counter = 5,
       .unreadable = false},
      {.name = "VersionAsText",
       .bytes = Packed(WithVersion("8")),
       .line = "",
       .counter = 42,
       .unreadable = false},
      {.name = "OlderThanTheMinimum",
       .bytes = Packed(WithVersion(7)),
       .line = "Using <color=yellow>DropOlderSavesConverter</color> to convert save into "
               "<color=green>8</color> version",
       .level = engine::LogLevel::Info,
       .unreadable = false},
      {.name = "NewerVersion",
       .bytes = Packed(WithVersion(9)),
       .line = "Save of version 9 comes from a newer build than this one (8)",
       .level = engine::LogLevel::Warning,
       .counter = 42,
       .unreadable = false},
      {.name = "DuplicateHeader",
       .bytes = AsText(saves_test::EncryptWithGameKey(Hex(kTwoHeaders))),
       .line = "Duplicate header in save file"},
      {.name = "UnknownComponentKey",
       .bytes = Packed(unknown),
       .line = "Save component \"Gone\" is not known to this build and is left out",
       .level = engine::LogLevel::Info,
       .counter = 42,
       .unreadable = false},
      {.name = "MembersOfTheWrongType",
       .bytes = Packed(wrongType),
       .line = "Save component Counter: /count is a string, not a 64-bit integer"},
      {.name = "Fifo", .kind = Kind::Fifo, .line = "save.dat: not a regular file"},
      {.name = "LargerThan16MiB", .kind = Kind::Large, .line = "save.dat: larger than 16 MiB"},
  };
}

// Each row gets a fresh application and data folder, so no row sees another's files.
class SavesBadFileTest : public testing::TestWithParam<StartBadCase> {
 protected:
  [[nodiscard]] bool Logged(const StartBadCase& testCase) const {
    // Looks through the texts of the row's own level only and accepts the line anywhere within
    // one.
    for (const std::string& text : log.Texts(testCase.level)) {
      if (text.find(testCase.line) != std::string::npos) return true;
    }
    return false;
  }

  support::LogCapture log;
  SavesApp app;
};

// Goes through a player's session with the row's file: the start reads it, frames pass without a
// request, and then a save is asked for. The file must stay as it was until that request, and a
// copy made at the start must outlast it.
TEST_P(SavesBadFileTest, IsLoggedGivesThePlayerTheStateItShouldAndIsReplacedOnlyByANewSave) {
  const StartBadCase& testCase = GetParam();
  // The fuzz target's seeds are these files: `TWINDLE_SAVE_CORPUS=fuzz/corpus/save`.
  if (const char* corpus = std::getenv("TWINDLE_SAVE_CORPUS");
      corpus != nullptr && testCase.kind == Kind::Bytes) {
    // Writes one seed for each row of bytes, under the row's name. The folder has to exist
    // already, since opening a stream for output creates the file but no folder.
    std::ofstream(std::filesystem::path(corpus) / testCase.name, std::ios::binary)
        << testCase.bytes;
  }
  switch (testCase.kind) {
    case Kind::Bytes: app.Plant("save.dat", testCase.bytes); break;
    // Opening a FIFO for reading normally waits until someone writes to it, so a start that opened
    // this one like a file would hang.
    case Kind::Fifo: ASSERT_EQ(::mkfifo(app.At("save.dat").c_str(), 0600), 0); break;
    case Kind::Large:
      app.Plant("save.dat", "");
      // One byte over the limit: 16 * 1024 * 1024 + 1 is 16777217. The empty file is planted first
      // because resizing needs an existing one.
      std::filesystem::resize_file(app.At("save.dat"), 16 * 1024 * 1024 + 1);
      break;
  }
  app.Start();
  // An empty line stands for a silent start. It cannot go through Logged, where an empty text
  // would be found in any line.
  if (testCase.line.empty()) {
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
    EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
  } else {
    EXPECT_TRUE(Logged(testCase)) << testCase.line;
  }
  // Shows which state the player got: 42 or 5 from the file, or 100 for a new player.
  EXPECT_EQ(app.Get<saves_test::CounterOwner>()->state.count, testCase.counter);
  EXPECT_FALSE(app.Get<corvane::SaveScheduler>()->IsBlocked());

  // Taken before the later save, so the list can be compared again after it.
  const std::vector<std::string> copies = app.CorruptCopies();
  if (testCase.unreadable) {
    ASSERT_EQ(copies.size(), 1U);
    // The other two kinds have no bytes in their row to compare the copy with.
    if (testCase.kind == Kind::Bytes) {
      EXPECT_EQ(app.OnDisk(copies[0]), testCase.bytes);
    }
  } else {
    EXPECT_TRUE(copies.empty());
  }
  // Without a request the bad file stays in place, byte for byte, however many frames pass.
  app.RunFrames(5);
  if (testCase.kind == Kind::Bytes) {
    EXPECT_EQ(app.OnDisk("save.dat"), testCase.bytes);
  }

  app.SaveNow();
  const Json saved = saves_test::UnpackWithGameKey(*app.OnDisk("save.dat"));
  EXPECT_EQ(saved["Counter"]["count"], testCase.counter);
  // The new save replaces the bad file without adding, renaming or removing a copy.
  EXPECT_EQ(app.CorruptCopies(), copies);
  // The copy is read again, since a later save must not touch its contents either.
  if (testCase.unreadable && testCase.kind == Kind::Bytes) {
    EXPECT_EQ(app.OnDisk(copies[0]), testCase.bytes);
  }
}

// The rows are made when the tests are registered, before any fixture exists, so BadCases can use
// only free functions and constants.
INSTANTIATE_TEST_SUITE_P(Cases, SavesBadFileTest, testing::ValuesIn(BadCases()),
                         support::CaseName());

}  // namespace
