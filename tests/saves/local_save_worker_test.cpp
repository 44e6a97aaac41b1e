/*
 * Checks how LocalSaveWorker keeps save.dat and the save before it, save.dat.bak, when all goes
 * well, when a step fails and when everything stops midway. The stop and fail tests wrap the real
 * disk in a FaultyFileSystem, which counts the steps of a write from 1. Results are read from the
 * files directly or through Reload, which starts with new objects. The remaining tests cover the
 * order set by build numbers, two workers on one folder, and unusable saves kept aside under a
 * dated name.
 */
#include "saves/local_save_worker.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/storage/disk_file_system.h"
#include "support/case_name.h"
#include "support/faulty_file_system.h"
#include "support/log_capture.h"
#include "support/manual_wall_clock.h"
#include "support/temp_data_folder.h"
#include "support/text_file.h"

namespace {

using corvane::LocalSaveWorker;
using corvane::SaveBytes;
using corvane::StoredCopy;

// The three texts differ in content and length, so a cut or mixed file equals none of them.
constexpr std::string_view kOlder = "the save before";
constexpr std::string_view kOld = "the save on disk";
constexpr std::string_view kNew = "the new save, longer than the old one";

SaveBytes Bytes(std::string_view text) {
  const auto* data = reinterpret_cast<const std::byte*>(text.data());
  return {data, data + text.size()};
}

// Keeps a missing save (no value) apart from one that is there but has no bytes.
std::optional<std::string> Text(const std::optional<SaveBytes>& bytes) {
  if (!bytes) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

// Takes the result before returning, so the caller can look at the files right away.
bool Write(LocalSaveWorker& worker, std::string_view text, std::uint64_t buildNumber) {
  return worker.Write(Bytes(text), buildNumber).Result();
}

class LocalSaveWorkerTest : public testing::Test {
 protected:
  [[nodiscard]] std::optional<std::string> OnDisk(std::string_view name) const {
    const std::filesystem::path path = folder.At(name);
    if (!std::filesystem::exists(path)) return std::nullopt;
    return support::ReadTextFile(path);
  }
  [[nodiscard]] std::vector<std::string> CorruptCopies() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("save.dat.corrupt-")) names.push_back(name);
    }
    // A directory is listed in no particular order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
  }
  // What a new process reads.
  [[nodiscard]] std::optional<std::string> Reload(StoredCopy copy = StoredCopy::Latest) {
    // Neither the fixture's disk nor a stopped FaultyFileSystem is used here, so the answer comes
    // from what lies in the folder and not from what those objects remember.
    engine::DiskFileSystem fresh;
    LocalSaveWorker worker(fresh, folder.Path(), clock);
    return Text(copy == StoredCopy::Latest ? worker.Read().Result() : worker.ReadBackup().Result());
  }

  // Declared first, so it exists before the other members and is destroyed after them.
  support::LogCapture log;
  support::TempDataFolder folder;
  // No test moves this clock, so all copies kept aside carry the stamp 20260101-000000 and differ
  // by their suffix.
  support::ManualWallClock clock;
  engine::DiskFileSystem disk;
};

TEST_F(LocalSaveWorkerTest, EachWriteKeepsTheSaveBeforeItAsBak) {
  LocalSaveWorker worker(disk, folder.Path(), clock);
  EXPECT_EQ(worker.Filename(), folder.At("save.dat"));
  // No file yet: reading gives no value and does not throw.
  EXPECT_EQ(Text(worker.Read().Result()), std::nullopt);
  ASSERT_TRUE(Write(worker, kOld, 1));
  EXPECT_EQ(OnDisk("save.dat"), kOld);
  // The first write found nothing to keep.
  EXPECT_EQ(OnDisk("save.dat.bak"), std::nullopt);
  ASSERT_TRUE(Write(worker, kNew, 2));
  EXPECT_EQ(Text(worker.Read().Result()), kNew);
  EXPECT_EQ(Text(worker.ReadBackup().Result()), kOld);
  EXPECT_EQ(OnDisk("save.dat.tmp"), std::nullopt);
  EXPECT_TRUE(log.Lines().empty());
}

struct StopCase {
  std::string_view name;
  // The last step that completes; with 0 the stop falls within the first one. An empty save or
  // backup below means that no such file may be found.
  int lastStep;
  std::optional<std::string_view> save;
  std::optional<std::string_view> backup;
};

// The parameter comes in through WithParamInterface because the base fixture is a testing::Test
// already; TestWithParam would add a second one.
class LocalSaveWorkerStopTest : public LocalSaveWorkerTest,
                                public testing::WithParamInterface<StopCase> {};

// A power loss after each step of a write: the next start finds the old save or the new one,
// whole, never none and never a mix. The steps: write and sync ".tmp", remove ".bak", link the
// save as ".bak", rename ".tmp" over the save, sync the folder.
TEST_P(LocalSaveWorkerStopTest, AfterAnyStepTheOldOrTheNewSaveIsThere) {
  folder.Plant("save.dat", kOld);
  folder.Plant("save.dat.bak", kOlder);
  support::FaultyFileSystem faulty(disk);
  faulty.StopAfterStep(GetParam().lastStep);
  {
    // The inner block ends the worker before Reload runs, as the end of the process would. What
    // the write returned does not matter after a stop.
    LocalSaveWorker worker(faulty, folder.Path(), clock);
    (void)Write(worker, kNew, 1);
  }
  EXPECT_EQ(Reload(), GetParam().save);
  EXPECT_EQ(Reload(StoredCopy::Backup), GetParam().backup);
}

// After step 2 there is no ".bak", but save.dat is still untouched. Step 3 gives the old save a
// second name, so the rename of step 4 replaces save.dat and leaves the old bytes under ".bak".
// Step 5 changes no content, hence the same row twice.
const StopCase kStopCases[] = {
    {"DuringTheTemporaryWrite", 0, kOld, kOlder},
    {"AfterTheTemporaryWrite", 1, kOld, kOlder},
    {"AfterRemovingTheBackup", 2, kOld, std::nullopt},
    {"BetweenKeepingTheBackupAndTheRename", 3, kOld, kOld},
    {"AfterTheRename", 4, kNew, kOld},
    {"AfterTheFolderSync", 5, kNew, kOld},
};

INSTANTIATE_TEST_SUITE_P(Cases, LocalSaveWorkerStopTest, testing::ValuesIn(kStopCases),
                         support::CaseName());

TEST_F(LocalSaveWorkerTest, TheFirstSaveIsThereWholeOrNotAtAll) {
  // With no save to keep, the two backup steps drop out and the rename is already step 2: stopping
  // after 0 or 1 leaves nothing, after 2 or 3 the whole new save.
  for (int lastStep = 0; lastStep <= 3; ++lastStep) {
    // The round that stops after step 2 leaves a save behind. If it stayed, the next round would
    // have a backup to make and its steps would be numbered differently.
    std::filesystem::remove(folder.At("save.dat"));
    support::FaultyFileSystem faulty(disk);
    faulty.StopAfterStep(lastStep);
    {
      LocalSaveWorker worker(faulty, folder.Path(), clock);
      (void)Write(worker, kNew, 1);
    }
    const std::optional<std::string> reloaded = Reload();
    EXPECT_TRUE(reloaded == std::nullopt || reloaded == kNew) << lastStep;
    EXPECT_EQ(reloaded.has_value(), lastStep >= 2) << lastStep;
  }
}

struct FailCase {
  std::string_view name;
  int failingStep;
  // What Write returns. It also sets the level of the expected log line: Warning when true, Error
  // when false.
  bool written;
  std::string_view save;
  std::optional<std::string_view> backup;
  // "{save}" and "{bak}" stand for the paths; the fault's text follows. Empty: no line.
  std::string_view line;
};

class LocalSaveWorkerFailTest : public LocalSaveWorkerTest,
                                public testing::WithParamInterface<FailCase> {
 protected:
  // The folder is known only when the test runs, so the table cannot hold the paths. Each token is
  // replaced once, at its first place.
  [[nodiscard]] std::string Expand(std::string_view pattern) const {
    std::string text(pattern);
    for (const auto& [token, name] : {std::pair{"{save}", "save.dat"}, {"{bak}", "save.dat.bak"}}) {
      if (const auto at = text.find(token); at != std::string::npos) {
        text.replace(at, std::string_view(token).size(), folder.At(name).string());
      }
    }
    return text;
  }
};

// An error at each step (disk full, a read-only folder): logged; the previous save stays unless
// only the final sync failed, and the next write tries again.
TEST_P(LocalSaveWorkerFailTest, IsLoggedAndLeavesAWholeSave) {
  folder.Plant("save.dat", kOld);
  folder.Plant("save.dat.bak", kOlder);
  support::FaultyFileSystem faulty(disk);
  // Unlike a stop, a failing step leaves the worker running: it can clean up, log, and write the
  // next save through the same file system at the end.
  faulty.FailAtStep(GetParam().failingStep);
  LocalSaveWorker worker(faulty, folder.Path(), clock);
  EXPECT_EQ(Write(worker, kNew, 1), GetParam().written);
  EXPECT_EQ(OnDisk("save.dat"), GetParam().save);
  EXPECT_EQ(OnDisk("save.dat.bak"), GetParam().backup);
  // A failed rename comes after ".tmp" was written in full, so the worker has to remove that file
  // itself.
  EXPECT_EQ(OnDisk("save.dat.tmp"), std::nullopt);
  if (GetParam().line.empty()) {
    EXPECT_TRUE(log.Lines().empty());
  } else {
    const engine::LogLevel level =
        GetParam().written ? engine::LogLevel::Warning : engine::LogLevel::Error;
    const std::string line = Expand(GetParam().line) + "Injected fault at step " +
                             std::to_string(GetParam().failingStep);
    // Compares the whole log, so a second line about the same fault would fail.
    EXPECT_EQ(log.Lines(), (std::vector<support::LogLine>{{level, line}}));
  }
  // The next save goes through.
  EXPECT_TRUE(Write(worker, "the next save", 2));
  EXPECT_EQ(OnDisk("save.dat"), "the next save");
}

// Trouble with the backup does not hold up the save: if ".bak" cannot be removed it stays as it
// was, and the new save is still written. When the rename fails, ".bak" has already been renewed,
// so both names hold the old save. When the folder sync fails, the new save is in place, yet Write
// returns false because it may not last.
const FailCase kFailCases[] = {
    {"TemporaryWrite", 1, false, kOld, kOlder, "Save could not be written to {save}: "},
    {"BackupRemoval", 2, true, kNew, kOlder, "The previous save could not be kept as {bak}: "},
    // Where hard links fail, the previous save is copied instead.
    {"BackupLink", 3, true, kNew, kOld, ""},
    {"Rename", 4, false, kOld, kOld, "Save could not be written to {save}: "},
    {"FolderSync", 5, false, kNew, kOld, "Save written to {save} may not survive a power loss: "},
};

INSTANTIATE_TEST_SUITE_P(Cases, LocalSaveWorkerFailTest, testing::ValuesIn(kFailCases),
                         support::CaseName());

TEST_F(LocalSaveWorkerTest, ASaveBuiltBeforeTheOneOnDiskIsNeverWritten) {
  LocalSaveWorker worker(disk, folder.Path(), clock);
  ASSERT_TRUE(Write(worker, kOld, 1));
  ASSERT_TRUE(Write(worker, kNew, 3));
  // Converted later than save 3, but built before it.
  EXPECT_TRUE(Write(worker, "save two", 2));
  // The second store of this game writes the same save again: ".bak" keeps the one before.
  EXPECT_TRUE(Write(worker, kNew, 3));
  // Both late writes returned true though neither changed the file: a save at least as new was
  // already there. Writing build 3 a second time would have moved kNew into ".bak" and lost kOld.
  EXPECT_EQ(OnDisk("save.dat"), kNew);
  EXPECT_EQ(OnDisk("save.dat.bak"), kOld);
}

TEST_F(LocalSaveWorkerTest, TwoStoresOnOneFolderShareTheFileItsLockAndItsOrder) {
  LocalSaveWorker online(disk, folder.Path(), clock);
  LocalSaveWorker offline(disk, folder.Path(), clock);
  // Many saves from two threads at once, through both stores: the file always holds a whole
  // save, in the end the one built last.
  constexpr int kSaves = 200;
  // Starting at 1 gives the odd numbers up to 199, starting at 2 the even ones up to 200, so no
  // number is written twice.
  const auto writeEvery = [&](LocalSaveWorker& worker, int first) {
    for (int build = first; build <= kSaves; build += 2) {
      (void)Write(worker, "save " + std::to_string(build), static_cast<std::uint64_t>(build));
    }
  };
  // std::thread copies its arguments; std::ref is what lets the lambda take the worker by
  // reference.
  std::thread odd(writeEvery, std::ref(online), 1);
  std::thread even(writeEvery, std::ref(offline), 2);
  odd.join();
  even.join();
  // Holds whichever thread finishes last: if 199 comes after 200, it is the older build and is
  // skipped.
  EXPECT_EQ(OnDisk("save.dat"), "save " + std::to_string(kSaves));
  const std::optional<std::string> backup = OnDisk("save.dat.bak");
  ASSERT_TRUE(backup.has_value());
  // Which save was on disk just before 200 depends on how the threads ran, so its number is left
  // open.
  EXPECT_TRUE(backup->starts_with("save ")) << *backup;
}

TEST_F(LocalSaveWorkerTest, AnUnusableSaveIsKeptAsideOnceAndTheBakItReplacedStays) {
  folder.Plant("save.dat", kOld);
  folder.Plant("save.dat.bak", kOlder);
  LocalSaveWorker first(disk, folder.Path(), clock);
  LocalSaveWorker second(disk, folder.Path(), clock);
  // Both workers meet the same unusable file, and the second call must not add another copy.
  first.KeepAside(StoredCopy::Latest);
  second.KeepAside(StoredCopy::Latest);
  ASSERT_EQ(CorruptCopies(), (std::vector<std::string>{"save.dat.corrupt-20260101-000000"}));
  EXPECT_EQ(OnDisk("save.dat.corrupt-20260101-000000"), kOld);
  // Keeping a copy aside does not take save.dat away; the next write replaces it.
  EXPECT_EQ(OnDisk("save.dat"), kOld);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Save " + folder.At("save.dat").string() +
                               " could not be used; kept as save.dat.corrupt-20260101-000000"));

  ASSERT_TRUE(Write(first, kNew, 1));
  // ".bak" is the save loaded in place of the unusable one: it stays.
  EXPECT_EQ(OnDisk("save.dat.bak"), kOlder);
  EXPECT_EQ(OnDisk("save.dat"), kNew);
  ASSERT_TRUE(Write(first, "the next save", 2));
  // The exception for ".bak" holds for one write. After it the save on disk is a good one and is
  // kept as usual.
  EXPECT_EQ(OnDisk("save.dat.bak"), kNew);
}

TEST_F(LocalSaveWorkerTest, OnlyTheNewestThreeCopiesAreKept) {
  for (int copy = 0; copy < 5; ++copy) {
    folder.Plant("save.dat", "unusable " + std::to_string(copy));
    LocalSaveWorker worker(disk, folder.Path(), clock);
    worker.KeepAside(StoredCopy::Latest);
    // There is no ".bak" in the folder, so this must add no copy and raise no error.
    worker.KeepAside(StoredCopy::Backup);
  }
  // The first copy has no suffix and counts as number 1, so the fifth, "unusable 4", ends in -5.
  // Names freed by removal are not used again: otherwise the newest copy could take the plain name
  // and pass for the oldest.
  EXPECT_EQ(CorruptCopies(), (std::vector<std::string>{"save.dat.corrupt-20260101-000000-3",
                                                       "save.dat.corrupt-20260101-000000-4",
                                                       "save.dat.corrupt-20260101-000000-5"}));
  EXPECT_EQ(OnDisk("save.dat.corrupt-20260101-000000-5"), "unusable 4");
}

TEST_F(LocalSaveWorkerTest, ASaveThatIsNotARegularFileCannotBeReadButIsReplacedByANewSave) {
  // A FIFO exists under the name but is not a regular file, and a plain open for reading would
  // wait until some writer came.
  ASSERT_EQ(::mkfifo(folder.At("save.dat").c_str(), 0600), 0);
  LocalSaveWorker worker(disk, folder.Path(), clock);
  // A save that is there but cannot be read throws, unlike a missing one, which gives no value.
  EXPECT_THROW((void)worker.Read().Result(), engine::FileSystemError);
  worker.KeepAside(StoredCopy::Latest);
  ASSERT_EQ(CorruptCopies().size(), 1U);
  // The FIFO itself is kept under the new name; there are no contents to copy.
  EXPECT_TRUE(std::filesystem::is_fifo(folder.At(CorruptCopies()[0])));
  ASSERT_TRUE(Write(worker, kNew, 1));
  EXPECT_EQ(OnDisk("save.dat"), kNew);
  // What stood at save.dat was no usable save, so the write must not keep it as ".bak".
  EXPECT_EQ(OnDisk("save.dat.bak"), std::nullopt);
}

}  // namespace
