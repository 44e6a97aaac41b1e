/*
 * Exercises KeyValueStore through its public interface on real files: what a save writes, how a
 * load treats missing, corrupt, unreadable or partly unsupported files, and what an interrupted
 * save leaves behind. Lookup and Store hide the typed getters and setters behind one variant, and
 * Take and Apply extend that to whole snapshots, so a test can ask whether a file holds the old or
 * the new values as a unit. LogCapture gathers the logged lines and is cleared before an action
 * whose messages matter. A settable clock fixes the names of corrupt copies, and FaultyFileSystem
 * breaks or observes single steps.
 */
#include "engine/storage/key_value_store.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/storage/disk_file_system.h"
#include "support/faulty_file_system.h"
#include "support/log_capture.h"
#include "support/temp_data_folder.h"
#include "support/text_file.h"

namespace {

using engine::KeyValueStore;
using engine::LogLevel;
using support::LogLine;
using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::Field;
using testing::IsEmpty;
using testing::StartsWith;

// What a key holds, as seen through the public getters; monostate when absent.
using Entry = std::variant<std::monostate, std::string, std::int64_t, double>;
using Snapshot = std::map<std::string, Entry>;

// Finds the type of a value by probing. For a stored integer 7, GetInt gives 7 with either
// fallback, so the two calls agree; for a stored string it gives 0 and then 1, and the next type
// is tried.
[[nodiscard]] Entry Lookup(const KeyValueStore& store, std::string_view key) {
  if (!store.Has(key)) return std::monostate{};
  // A getter that ignores two different fallbacks has found its own type.
  if (store.GetInt(key, 0) == store.GetInt(key, 1)) return store.GetInt(key);
  if (store.GetString(key, "a") == store.GetString(key, "b")) return store.GetString(key);
  // A NaN would differ from itself and end in the failure below, but SetFloat refuses such values.
  if (store.GetFloat(key, 0.0) == store.GetFloat(key, 1.0)) return store.GetFloat(key);
  ADD_FAILURE() << "Has(\"" << key << "\") but no getter finds it";
  return std::monostate{};
}

// At most one of the three branches runs, as get_if gives null for the types the entry does not
// hold. An absent entry (monostate) stores nothing; deleting the key is left to Apply.
void Store(KeyValueStore& store, std::string_view key, const Entry& entry) {
  if (const auto* text = std::get_if<std::string>(&entry)) store.SetString(key, *text);
  if (const auto* integer = std::get_if<std::int64_t>(&entry)) store.SetInt(key, *integer);
  if (const auto* number = std::get_if<double>(&entry)) store.SetFloat(key, *number);
}

// Both snapshots name the same five keys and differ in each of them: one key appears, one vanishes
// and three change value. A file with a mixture of old and new values therefore equals neither.
const Snapshot kOldValues = {{"added", std::monostate{}},
                             {"level", std::int64_t{3}},
                             {"name", std::string("Ann")},
                             {"removed", std::string("soon")},
                             {"volume", 0.5}};
const Snapshot kNewValues = {{"added", std::int64_t{7}},
                             {"level", std::int64_t{4}},
                             {"name", std::string("Bob")},
                             {"removed", std::monostate{}},
                             {"volume", 0.25}};

// Reads the keys named in kOldValues and records an absent one as monostate, so comparing two
// snapshots also compares what is missing. Other keys in the store go unseen.
[[nodiscard]] Snapshot Take(const KeyValueStore& store) {
  Snapshot snapshot;
  for (const auto& [key, unused] : kOldValues)
    snapshot[key] = Lookup(store, key);
  return snapshot;
}

// Brings the named keys to the state in the snapshot, deleting those marked absent. Keys the
// snapshot does not name keep their values.
void Apply(KeyValueStore& store, const Snapshot& snapshot) {
  for (const auto& [key, entry] : snapshot) {
    if (std::holds_alternative<std::monostate>(entry)) store.Delete(key);
    Store(store, key, entry);
  }
}

// Write the temporary file, rename it over settings.json, sync the folder.
constexpr int kSaveSteps = 3;

using namespace std::chrono_literals;
// 2026-12-25 02:12:33 UTC.
const std::chrono::system_clock::time_point kChristmas =
    std::chrono::sys_days{std::chrono::year{2026} / 12 / 25} + 2h + 12min + 33s;

class KeyValueStoreTest : public testing::Test {
 protected:
  [[nodiscard]] std::string SettingsPath() const { return folder.At("settings.json").string(); }

  // Loads the file afresh, so a store opened after a change shows what is on disk and not what
  // another store holds in memory.
  [[nodiscard]] KeyValueStore Open() { return KeyValueStore(disk, folder.Path()); }
  // On a clock that reads `now`.
  [[nodiscard]] KeyValueStore OpenAtNow() {
    // The lambda reads `now` when the store asks for the time, so a test can move the clock
    // between two opens.
    return KeyValueStore(disk, folder.Path(), [this] { return now; });
  }

  // Names in the folder that start with "settings.json.corrupt", sorted.
  [[nodiscard]] std::vector<std::string> CorruptCopies() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      std::string name = entry.path().filename().string();
      if (name.starts_with("settings.json.corrupt")) names.push_back(std::move(name));
    }
    // A directory iterator has no fixed order. Sorted by name, the time-stamped copies also come
    // in order of age.
    std::sort(names.begin(), names.end());
    return names;
  }

  void SaveOldValues() {
    KeyValueStore store = Open();
    // Opening loads whatever an earlier loop pass left, so it is cleared first.
    store.DeleteAll();
    Apply(store, kOldValues);
    // A failed ASSERT in a helper leaves the helper, not the calling test, which goes on with the
    // failure recorded.
    ASSERT_TRUE(store.Save());
  }

  support::TempDataFolder folder;
  engine::DiskFileSystem disk;
  support::LogCapture capture;
  std::chrono::system_clock::time_point now = kChristmas;
};

// Having no file is the normal first start, so nothing may be logged, unlike with a file that
// exists but cannot be used.
TEST_F(KeyValueStoreTest, MissingFileStartsEmptyAndSilent) {
  const KeyValueStore store = Open();
  EXPECT_FALSE(store.Has("anything"));
  EXPECT_EQ(store.FilePath(), folder.At("settings.json"));
  EXPECT_THAT(capture.Lines(), IsEmpty());
}

TEST_F(KeyValueStoreTest, EveryTypeRoundTripsThroughSave) {
  struct Case {
    std::string key;
    Entry value;
  };
  // The values sit where a text format tends to lose something. An int64 maximum of
  // 9223372036854775807 would be rounded up to 9223372036854775808 on a detour through double, and
  // 1.0 or 0.0 would come back as an integer if written without a fraction. The empty key is legal
  // too.
  const std::vector<Case> cases = {
      {"empty string", std::string()},
      {"ascii", std::string("Level 12")},
      {"unicode", std::string("Grüße, 世界 🎲")},
      {"escapes", std::string("quote \" backslash \\ newline \n tab \t bell \x07")},
      {"", std::string("empty key")},
      {"zero", std::int64_t{0}},
      {"minus one", std::int64_t{-1}},
      {"int64 min", std::numeric_limits<std::int64_t>::min()},
      {"int64 max", std::numeric_limits<std::int64_t>::max()},
      {"float zero", 0.0},
      {"negative zero", -0.0},
      {"integral float", 1.0},
      {"large integral float", 1e300},
      {"one tenth", 0.1},
      {"third", 1.0 / 3.0},
      {"negative", -2.5e-7},
      {"double max", std::numeric_limits<double>::max()},
      {"double lowest", std::numeric_limits<double>::lowest()},
      {"smallest normal", std::numeric_limits<double>::min()},
      {"smallest subnormal", std::numeric_limits<double>::denorm_min()},
  };
  KeyValueStore store = Open();
  for (const Case& test : cases)
    Store(store, test.key, test.value);
  ASSERT_TRUE(store.Save());

  const KeyValueStore reloaded = Open();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.key);
    const Entry loaded = Lookup(reloaded, test.key);
    // Variants holding different types are unequal, so an integer 1 read back for a stored 1.0
    // fails here.
    EXPECT_EQ(loaded, test.value);
    if (const auto* number = std::get_if<double>(&test.value)) {
      // The == above takes -0.0 and 0.0 as equal; comparing the bits also catches a lost sign.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(std::get<double>(loaded)),
                std::bit_cast<std::uint64_t>(*number));
    }
  }
  EXPECT_THAT(capture.Lines(), IsEmpty());
}

TEST_F(KeyValueStoreTest, RandomDoublesRoundTripBitForBit) {
  // The fixed seed gives the same numbers in each run, so a failure can be repeated.
  std::mt19937_64 random(20240611);
  std::vector<double> numbers;
  while (numbers.size() < 2000) {
    // Random bits instead of a random range reach tiny, huge and subnormal numbers alike. Roughly
    // one pattern in 2048 has the exponent of infinity or NaN and is drawn again.
    const double number = std::bit_cast<double>(random());
    if (std::isfinite(number)) numbers.push_back(number);
  }
  KeyValueStore store = Open();
  for (std::size_t index = 0; index < numbers.size(); ++index) {
    store.SetFloat(std::to_string(index), numbers[index]);
  }
  ASSERT_TRUE(store.Save());

  const KeyValueStore reloaded = Open();
  for (std::size_t index = 0; index < numbers.size(); ++index) {
    // With NAN as the fallback, a lost key cannot pass for a stored value, as the numbers are all
    // finite.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(reloaded.GetFloat(std::to_string(index), NAN)),
              std::bit_cast<std::uint64_t>(numbers[index]))
        << numbers[index];
  }
}

TEST_F(KeyValueStoreTest, FileIsOneObjectOfTypedJsonValues) {
  KeyValueStore store = Open();
  store.SetString("name", "Ann");
  store.SetInt("level", 3);
  store.SetFloat("volume", 1.0);
  ASSERT_TRUE(store.Save());
  // Pins the exact text: keys in sorted order and not in the order they were set, an indent of two
  // spaces, a final newline, and 1.0 with its fraction, which is what makes it a float when read
  // again.
  EXPECT_EQ(disk.ReadFile(folder.At("settings.json")),
            "{\n  \"level\": 3,\n  \"name\": \"Ann\",\n  \"volume\": 1.0\n}\n");
}

TEST_F(KeyValueStoreTest, GettersReturnFallbackForMissingKeyOrOtherType) {
  folder.Plant("settings.json", R"({"text": "seven", "integer": 7, "float": 7.5, "whole": 7.0})");
  KeyValueStore store = Open();
  EXPECT_EQ(store.GetString("missing"), "");
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetFloat("missing"), 0.0);
  EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");

  // The getters do not convert, even where nothing would be lost: 7 is no float, and 7.0, having a
  // fraction, is no integer.
  EXPECT_EQ(store.GetInt("text", -1), -1);
  EXPECT_EQ(store.GetFloat("text", -1.5), -1.5);
  EXPECT_EQ(store.GetString("integer", "fallback"), "fallback");
  EXPECT_EQ(store.GetFloat("integer", -1.5), -1.5);
  EXPECT_EQ(store.GetString("float", "fallback"), "fallback");
  EXPECT_EQ(store.GetInt("float", -1), -1);
  EXPECT_EQ(store.GetInt("whole", -1), -1);

  // Setting a key replaces its type along with its value.
  store.SetString("integer", "now text");
  EXPECT_EQ(store.GetInt("integer", -1), -1);
  EXPECT_EQ(store.GetString("integer"), "now text");
}

TEST_F(KeyValueStoreTest, NonFiniteFloatIsRefusedWithWarning) {
  struct Case {
    double value;
    std::string_view shown;
  };
  const Case cases[] = {{std::numeric_limits<double>::quiet_NaN(), "nan"},
                        {std::numeric_limits<double>::infinity(), "inf"},
                        {-std::numeric_limits<double>::infinity(), "-inf"}};
  KeyValueStore store = Open();
  // Gives the key a value to keep: a refused set must leave 0.5 in place, neither deleting nor
  // overwriting it.
  store.SetFloat("volume", 0.5);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.shown);
    // Without this the warnings of earlier cases would still be in the capture, and ElementsAre
    // expects exactly one.
    capture.Clear();
    store.SetFloat("volume", test.value);
    EXPECT_EQ(store.GetFloat("volume"), 0.5);
    EXPECT_THAT(capture.Lines(),
                ElementsAre(LogLine{LogLevel::Warning,
                                    "Settings key \"volume\" not set: " + std::string(test.shown) +
                                        " is not a finite number"}));
  }
}

TEST_F(KeyValueStoreTest, ChangesReachDiskOnlyOnSave) {
  SaveOldValues();
  KeyValueStore store = Open();
  Apply(store, kNewValues);
  // A second store reads the file while the first still holds unsaved changes.
  EXPECT_EQ(Take(Open()), kOldValues);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(Take(Open()), kNewValues);
}

TEST_F(KeyValueStoreTest, DeleteAndDeleteAllAreSaved) {
  KeyValueStore store = Open();
  store.SetInt("a", 1);
  store.SetString("b", "two");
  store.SetFloat("c", 3.0);
  ASSERT_TRUE(store.Save());

  store.Delete("b");
  // Deleting a key that does not exist is allowed and changes nothing.
  store.Delete("never there");
  EXPECT_FALSE(store.Has("b"));
  ASSERT_TRUE(store.Save());
  const KeyValueStore afterDelete = Open();
  EXPECT_EQ(afterDelete.GetInt("a"), 1);
  EXPECT_FALSE(afterDelete.Has("b"));
  EXPECT_EQ(afterDelete.GetFloat("c"), 3.0);

  store.DeleteAll();
  EXPECT_FALSE(store.Has("a"));
  ASSERT_TRUE(store.Save());
  // An emptied store still writes its file, as an empty object, and does not remove it.
  EXPECT_EQ(disk.ReadFile(folder.At("settings.json")), "{}\n");
}

TEST_F(KeyValueStoreTest, CorruptFileIsKeptAsideAndStoreStartsEmpty) {
  struct Case {
    std::string_view name;
    std::string contents;
    std::string_view reason;
  };
  // Byte positions count from 1. The truncated text has 14 bytes, so the error is at 15, just past
  // its end; in the trailing text the x is byte 10. 1e400 is well-formed but exceeds the largest
  // double, about 1.8e308. A root that is not an object is valid JSON, yet counts as corrupt as
  // well.
  const Case cases[] = {
      {"garbage", "garbage", "invalid JSON at byte 1"},
      {"truncated", R"({"a": 1, "b": )", "invalid JSON at byte 15"},
      {"trailing text", R"({"a": 1} x)", "invalid JSON at byte 10"},
      {"invalid UTF-8", "{\"a\": \"\xff\"}", "invalid JSON at byte 8"},
      {"number overflow", R"({"a": 1e400})", "number out of range"},
      {"root array", R"([{"a": 1}])", "root type is array, not object"},
      {"root string", R"("a")", "root type is string, not object"},
      {"empty file", "", "empty file"},
  };
  // The single copy older versions made is not the store's to delete.
  folder.Plant("settings.json.corrupt", "an older corrupt file");
  // Runs in step with `now`, which starts at second 33: the eight cases expect copies named with
  // seconds 33 to 40.
  int second = 33;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    folder.Plant("settings.json", test.contents);
    capture.Clear();
    const std::string aside = fmt::format("settings.json.corrupt-20261225-0212{:02}", second++);

    KeyValueStore store = OpenAtNow();
    // Gives the next copy a second of its own; within the same second its name would get a number
    // at the end.
    now += 1s;
    EXPECT_FALSE(store.Has("a"));
    EXPECT_THAT(
        capture.Lines(),
        ElementsAre(LogLine{LogLevel::Warning, "Settings file " + SettingsPath() + " is corrupt (" +
                                                   std::string(test.reason) + "); kept aside as " +
                                                   aside + ", starting empty"}));
    // The file is moved, not copied, which leaves the name free for the save below.
    EXPECT_FALSE(disk.Exists(folder.At("settings.json")));
    EXPECT_EQ(disk.ReadFile(folder.At(aside)), test.contents);
    EXPECT_EQ(disk.ReadFile(folder.At("settings.json.corrupt")), "an older corrupt file");

    store.SetInt("a", 2);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(Open().GetInt("a"), 2);
  }
}

TEST_F(KeyValueStoreTest, CorruptFilesInARowKeepTheNewestThree) {
  for (int index = 1; index <= 5; ++index) {
    folder.Plant("settings.json", "corrupt " + std::to_string(index));
    // This store runs on the real clock, so the copies may or may not share a second. Name order
    // is age order either way: "-2" sorts after the plain name and before the name of the next
    // second.
    EXPECT_FALSE(Open().Has("a"));
  }
  std::vector<std::string> kept;
  for (const std::string& name : CorruptCopies())
    kept.push_back(disk.ReadFile(folder.At(name)).value_or("missing"));
  EXPECT_THAT(kept, ElementsAre("corrupt 3", "corrupt 4", "corrupt 5"));
}

TEST_F(KeyValueStoreTest, CorruptCopiesAreNamedByUtcTimeAndTheOldestGo) {
  // Shares the prefix but has no time in its name, so it neither counts towards the three copies
  // kept nor gets removed. It sorts last because letters follow digits.
  folder.Plant("settings.json.corrupt-notes", "not a copy");
  // Offsets from kChristmas. The last one crosses the end of the year: 40 days after 25 December
  // 2026 is 3 February 2027. Four copies are made, so the first, 20261225-021233, has to go.
  const std::chrono::system_clock::duration steps[] = {0s, 24h, 24h + 1s, 40 * 24h};
  for (const auto step : steps) {
    now = kChristmas + step;
    folder.Plant("settings.json", fmt::format("corrupt +{}s", step.count()));
    (void)OpenAtNow();
  }
  EXPECT_THAT(
      CorruptCopies(),
      ElementsAre("settings.json.corrupt-20261226-021233", "settings.json.corrupt-20261226-021234",
                  "settings.json.corrupt-20270203-021233", "settings.json.corrupt-notes"));
  // Both texts print the count of the same duration type, so they match whatever the length of the
  // clock's tick.
  EXPECT_EQ(disk.ReadFile(folder.At("settings.json.corrupt-20270203-021233")),
            fmt::format("corrupt +{}s", std::chrono::system_clock::duration(40 * 24h).count()));
}

TEST_F(KeyValueStoreTest, CorruptCopiesOfOneSecondAreNumbered) {
  for (int index = 1; index <= 4; ++index) {
    folder.Plant("settings.json", "corrupt " + std::to_string(index));
    (void)OpenAtNow();
  }
  // The first copy gets the plain name and later ones of the same second a number from 2 up. With
  // four copies the plain one is the oldest and is removed.
  EXPECT_THAT(CorruptCopies(), ElementsAre("settings.json.corrupt-20261225-021233-2",
                                           "settings.json.corrupt-20261225-021233-3",
                                           "settings.json.corrupt-20261225-021233-4"));
  EXPECT_EQ(disk.ReadFile(folder.At("settings.json.corrupt-20261225-021233-4")), "corrupt 4");
}

TEST_F(KeyValueStoreTest, CopyKeptAsideAfterTheClockWentBackStays) {
  // The three planted copies carry times later than `now`, so by name the new copy is the oldest
  // of four. The copy just made has to survive regardless, and the oldest of the others, 20270101,
  // goes instead.
  for (const char* name :
       {"settings.json.corrupt-20270101-000000", "settings.json.corrupt-20270102-000000",
        "settings.json.corrupt-20270103-000000"}) {
    folder.Plant(name, name);
  }
  folder.Plant("settings.json", "garbage");
  (void)OpenAtNow();
  EXPECT_THAT(CorruptCopies(), ElementsAre("settings.json.corrupt-20261225-021233",
                                           "settings.json.corrupt-20270102-000000",
                                           "settings.json.corrupt-20270103-000000"));
}

TEST_F(KeyValueStoreTest, OldCorruptCopyThatCannotBeRemovedIsLoggedAndKept) {
  // Three copies already exist, so the one made on opening is the fourth and triggers a removal.
  for (const char* name :
       {"settings.json.corrupt-20261201-000000", "settings.json.corrupt-20261202-000000",
        "settings.json.corrupt-20261203-000000"}) {
    folder.Plant(name, name);
  }
  folder.Plant("settings.json", "garbage");
  support::FaultyFileSystem files(disk);
  // After the rename: the removal of the oldest copy.
  files.FailAtStep(2);
  const KeyValueStore store(files, folder.Path(), [this] { return now; });
  EXPECT_THAT(capture.Lines(),
              ElementsAre(LogLine{LogLevel::Warning,
                                  "Settings file " + SettingsPath() +
                                      " is corrupt (invalid JSON at byte 1); kept aside as "
                                      "settings.json.corrupt-20261225-021233, starting empty"},
                          LogLine{LogLevel::Warning,
                                  "Old corrupt settings file settings.json.corrupt-20261201-000000 "
                                  "could not be removed: Injected fault at step 2"}));
  // A failed removal costs no more than an extra copy: the corrupt file has been set aside and the
  // store still opens.
  EXPECT_EQ(CorruptCopies().size(), 4U);
}

TEST_F(KeyValueStoreTest, CorruptFileThatCannotBeMovedStaysAndStoreStartsEmpty) {
  folder.Plant("settings.json", "garbage");
  support::FaultyFileSystem files(disk);
  // Step 1 is the rename that sets the file aside. When it fails, the message is an error instead
  // of a warning, and the file stays where it was.
  files.FailAtStep(1);
  const KeyValueStore store(files, folder.Path());
  EXPECT_FALSE(store.Has("garbage"));
  EXPECT_THAT(capture.Lines(),
              ElementsAre(LogLine{LogLevel::Error,
                                  "Settings file " + SettingsPath() +
                                      " is corrupt (invalid JSON at byte 1) and could not be kept "
                                      "aside (Injected fault at step 1); starting empty"}));
  EXPECT_EQ(disk.ReadFile(folder.At("settings.json")), "garbage");
}

TEST_F(KeyValueStoreTest, UnsupportedMembersAreDroppedAndTheRestKept) {
  // The number under "huge" is 2^64 - 1, above the int64 maximum of 2^63 - 1. It has to be
  // dropped, not wrapped round to -1.
  folder.Plant("settings.json",
               R"({"name": "Ann", "list": [1], "nested": {"a": 1}, "flag": true, "nothing": null,)"
               R"( "huge": 18446744073709551615, "level": 3, "volume": 0.5})");
  const KeyValueStore store = Open();

  const std::string prefix =
      "Settings file " + SettingsPath() + " has an unsupported value for key ";
  // Members are read in key order.
  EXPECT_THAT(
      capture.Lines(),
      ElementsAre(LogLine{LogLevel::Warning, prefix + "\"flag\" (boolean); dropped"},
                  LogLine{LogLevel::Warning, prefix + "\"huge\" (integer out of range); dropped"},
                  LogLine{LogLevel::Warning, prefix + "\"list\" (array); dropped"},
                  LogLine{LogLevel::Warning, prefix + "\"nested\" (object); dropped"},
                  LogLine{LogLevel::Warning, prefix + "\"nothing\" (null); dropped"}));
  EXPECT_EQ(store.GetString("name"), "Ann");
  EXPECT_EQ(store.GetInt("level"), 3);
  EXPECT_EQ(store.GetFloat("volume"), 0.5);
  for (const char* key : {"list", "nested", "flag", "nothing", "huge"})
    EXPECT_FALSE(store.Has(key));
  // Unsupported values do not make the file corrupt, so nothing is set aside.
  EXPECT_THAT(CorruptCopies(), IsEmpty());
}

TEST_F(KeyValueStoreTest, UnreadableFileIsLeftInPlace) {
  // A directory in place of the file makes reading fail even for root, whom file permissions would
  // not stop.
  std::filesystem::create_directory(folder.At("settings.json"));
  const KeyValueStore store = Open();
  EXPECT_FALSE(store.Has("a"));
  EXPECT_THAT(capture.Lines(),
              ElementsAre(LogLine{LogLevel::Error, "Failed to load settings from " +
                                                       SettingsPath() + ": Cannot read " +
                                                       SettingsPath() + ": Is a directory"}));
  EXPECT_TRUE(std::filesystem::is_directory(folder.At("settings.json")));
  EXPECT_THAT(CorruptCopies(), IsEmpty());
}

// Not corrupt, so not kept aside; and a save must not replace what the player put there.
TEST_F(KeyValueStoreTest, SettingsThatCannotBeReadStayInPlaceAndAreNotReplacedBySave) {
  // `make` puts something unreadable at the settings path, and `unchanged` tells whether it is
  // still there after the refused save.
  struct Case {
    std::string_view name;
    std::function<void(const std::filesystem::path&)> make;
    std::function<bool(const std::filesystem::path&)> unchanged;
    std::string_view reason;
  };
  // Simply opening a fifo for reading would wait for a writer, and reading /dev/zero would not
  // come to an end, so a load that did either would hang this test.
  const Case cases[] = {
      {"fifo", [](const auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       [](const auto& path) { return std::filesystem::is_fifo(path); }, "not a regular file"},
      {"symlink to /dev/zero",
       [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); },
       [](const auto& path) {
         // A rename onto the path would replace the link itself, so the link is examined and not
         // the device it points to.
         return std::filesystem::is_symlink(path) &&
                std::filesystem::read_symlink(path) == "/dev/zero";
       },
       "not a regular file"},
      {"over 16 MiB",
       [](const auto& path) {
         support::WriteTextFile(path, "{}");
         // One byte over the limit, 16777217 in total. resize_file needs an existing file, hence
         // the short write before it.
         std::filesystem::resize_file(path, 16 * 1024 * 1024 + 1);
       },
       [](const auto& path) { return std::filesystem::file_size(path) == 16 * 1024 * 1024 + 1; },
       "larger than 16 MiB"},
      {"directory", [](const auto& path) { std::filesystem::create_directory(path); },
       [](const auto& path) { return std::filesystem::is_directory(path); }, "Is a directory"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Also clears a directory left by an earlier case, and removes a symlink without touching its
    // target.
    std::filesystem::remove_all(folder.At("settings.json"));
    test.make(folder.At("settings.json"));
    capture.Clear();

    KeyValueStore store = Open();
    EXPECT_FALSE(store.Has("a"));
    EXPECT_THAT(
        capture.Lines(),
        ElementsAre(LogLine{LogLevel::Error, "Failed to load settings from " + SettingsPath() +
                                                 ": Cannot read " + SettingsPath() + ": " +
                                                 std::string(test.reason)}));
    capture.Clear();
    store.SetInt("a", 1);
    // The store remembers that its load failed and refuses to save. Writing would rename a new
    // file over something it has not read.
    EXPECT_FALSE(store.Save());
    EXPECT_THAT(capture.Lines(),
                ElementsAre(LogLine{LogLevel::Error, "Settings not saved: " + SettingsPath() +
                                                         " could not be read at start and is "
                                                         "left as it is"}));
    EXPECT_TRUE(test.unchanged(folder.At("settings.json")));
    // Only the disk is off limits; values set in memory can still be read.
    EXPECT_EQ(store.GetInt("a"), 1);
  }
}

// The "settings.json.tmp" of older versions, and one whose writer (no process has that id) died
// before its rename; the writer of the last still runs and may be about to rename it.
TEST_F(KeyValueStoreTest, LeftoverTemporaryFilesAreIgnoredAndRemoved) {
  const std::string running =
      "settings.json.tmp-" + std::to_string(::getpid()) + "-00000000000000aa";
  // The four files hold different levels, so the value read tells which one was used: 3 comes from
  // the settings file itself. One leftover is cut off and the others are complete, yet none of
  // them may be loaded or logged.
  folder.Plant("settings.json", R"({"level": 3})");
  folder.Plant("settings.json.tmp", R"({"level": 9, "na)");
  folder.Plant("settings.json.tmp-4194305-00000000000000ff", R"({"level": 8})");
  folder.Plant(running, R"({"level": 7})");
  KeyValueStore store = Open();
  EXPECT_EQ(store.GetInt("level"), 3);
  EXPECT_THAT(capture.Lines(), IsEmpty());
  EXPECT_FALSE(disk.Exists(folder.At("settings.json.tmp")));
  EXPECT_FALSE(disk.Exists(folder.At("settings.json.tmp-4194305-00000000000000ff")));
  // Carries this process's own id, so its writer counts as running.
  EXPECT_TRUE(disk.Exists(folder.At(running)));

  store.SetInt("level", 4);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(Open().GetInt("level"), 4);
}

TEST_F(KeyValueStoreTest, SaveThatCannotWriteKeepsPreviousFile) {
  SaveOldValues();
  KeyValueStore store = Open();
  Apply(store, kNewValues);
  capture.Clear();

  {
    // A folder that has gone stops the write even for root, where permissions would not.
    std::filesystem::path away = folder.Path();
    // += appends to the last part of the path, giving a sibling folder; /= would name a folder
    // inside the one being moved.
    away += "-away";
    std::filesystem::rename(folder.Path(), away);
    // Moves the folder back at the end of the block, also if the block is left early, so that the
    // later reads find the settings again.
    const struct PutBack {
      ~PutBack() { std::filesystem::rename(from, to); }
      std::filesystem::path from;
      std::filesystem::path to;
    } putBack{away, folder.Path()};
    EXPECT_FALSE(store.Save());
  }
  // The name ends in a random part that the test cannot know, so the message is matched by its
  // start and its end.
  const std::string temporary = SettingsPath() + ".tmp-" + std::to_string(::getpid()) + "-";
  EXPECT_THAT(
      capture.Lines(),
      ElementsAre(AllOf(
          Field(&LogLine::level, LogLevel::Error),
          Field(&LogLine::text, AllOf(StartsWith("Failed to save settings to " + SettingsPath() +
                                                 ": Cannot write " + temporary),
                                      EndsWith(": No such file or directory"))))));
  // A failed save leaves the unsaved values in the store, while the file keeps the old ones.
  EXPECT_EQ(Take(store), kNewValues);
  EXPECT_EQ(Take(Open()), kOldValues);
}

TEST_F(KeyValueStoreTest, SaveWhileAnotherStoreSavesTheSameFileSucceeds) {
  SaveOldValues();
  support::FaultyFileSystem files(disk);
  KeyValueStore store(files, folder.Path());
  Apply(store, kNewValues);
  // Adding to Steps() counts from the save, whatever opening the store took. The hook runs after
  // the temporary is written and before it is renamed.
  files.AfterStep(files.Steps() + 1, [this] {
    // Opening a store also removes stale temporaries. The first store's temporary is in the folder
    // at this moment and has to survive, or its rename would find nothing to move.
    KeyValueStore other = Open();
    other.SetString("name", "Cy");
    EXPECT_TRUE(other.Save());
  });
  EXPECT_TRUE(store.Save());
  // The later rename wins as a whole: a save writes the store's own values without merging, so the
  // name is "Bob" and not "Cy".
  EXPECT_EQ(Take(Open()), kNewValues);
  EXPECT_THAT(capture.Lines(), IsEmpty());
}

TEST_F(KeyValueStoreTest, SaveTakesTheExpectedSteps) {
  support::FaultyFileSystem files(disk);
  KeyValueStore store(files, folder.Path());
  Apply(store, kNewValues);
  ASSERT_TRUE(store.Save());
  // Confirms the count that the loops over save steps below rely on. Steps() covers opening as
  // well, so this also shows that opening a store on an empty folder takes no step.
  EXPECT_EQ(files.Steps(), kSaveSteps);
}

TEST_F(KeyValueStoreTest, FaultAtAnySaveStepFailsAndKeepsValuesForTheNextSave) {
  struct Case {
    int step;
    const Snapshot& onDisk;
  };
  // A failing folder sync comes after the rename, which it cannot undo.
  const Case cases[] = {{1, kOldValues}, {2, kOldValues}, {3, kNewValues}};
  // Ties the table to the step count: a save with another number of steps will not compile until
  // the cases cover it.
  static_assert(std::size(cases) == std::size_t{kSaveSteps});
  for (const Case& test : cases) {
    SCOPED_TRACE(test.step);
    SaveOldValues();
    support::FaultyFileSystem files(disk);
    KeyValueStore store(files, folder.Path());
    Apply(store, kNewValues);
    capture.Clear();
    // Steps are numbered from the creation of `files`, so the fault is placed relative to the save
    // about to start.
    files.FailAtStep(files.Steps() + test.step);

    EXPECT_FALSE(store.Save());
    EXPECT_THAT(capture.Lines(),
                ElementsAre(LogLine{LogLevel::Error,
                                    "Failed to save settings to " + SettingsPath() +
                                        ": Injected fault at step " + std::to_string(test.step)}));
    EXPECT_EQ(Take(store), kNewValues);
    EXPECT_EQ(Take(Open()), test.onDisk);

    // The fault strikes once. The retry succeeds because the failed save kept its values, and it
    // does so even after case 3, where the new file was already in place.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(Take(Open()), kNewValues);
  }
}

TEST_F(KeyValueStoreTest, PowerLossAtAnySaveStepLeavesOldOrNewValues) {
  // Step 0 loses power before the first write, which is then torn.
  for (int step = 0; step <= kSaveSteps; ++step) {
    SCOPED_TRACE(step);
    SaveOldValues();
    support::FaultyFileSystem files(disk);
    KeyValueStore store(files, folder.Path());
    Apply(store, kNewValues);
    files.StopAfterStep(files.Steps() + step);
    // Reports success although steps were lost: after the stop the wrapper drops them without an
    // error, so the store cannot notice.
    EXPECT_TRUE(store.Save());
    capture.Clear();

    // Opening on the plain disk stands for the restart after the power loss.
    const Snapshot onDisk = Take(Open());
    EXPECT_TRUE(onDisk == kOldValues || onDisk == kNewValues);
    // A torn or leftover temporary must not show up as a corrupt settings file, so the restart
    // logs nothing.
    EXPECT_THAT(capture.Lines(), IsEmpty());
  }
}

}  // namespace
