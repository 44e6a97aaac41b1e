/*
 * Tests WriteFileAtomically and RemoveStaleTemporaries on a real temporary folder. Most writes go
 * through FaultyFileSystem, which wraps the plain disk, numbers its steps, and can run a hook
 * after a step, throw at it or stop there as in a power loss; results are read back through the
 * plain disk. The tests thereby pin down the order of write, rename and sync, and what the folder
 * holds when that sequence is cut short.
 */
#include "engine/storage/file_system.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/storage/disk_file_system.h"
#include "support/faulty_file_system.h"
#include "support/temp_data_folder.h"

namespace {

using engine::FileSystemError;
using engine::WriteFileAtomically;
using testing::AnyOf;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::Optional;
using testing::StrEq;
using testing::ThrowsMessage;

constexpr std::string_view kOld = "the old contents";
constexpr std::string_view kNew = "the new contents, somewhat longer";
// Write the temporary file, rename it over the target, sync the folder.
constexpr int kStepsPerWrite = 3;
// Also the start of the longer names that end in a process id and a random part, so one prefix
// test finds both forms.
constexpr std::string_view kTemporary = "settings.json.tmp";

class FileSystemAtomicWriteTest : public testing::Test {
 protected:
  void SetUp() override { disk.WriteFile(target, kOld); }

  support::TempDataFolder folder;
  engine::DiskFileSystem disk;
  // Built from `disk`, which therefore has to be declared before it.
  support::FaultyFileSystem faulty{disk};
  const std::filesystem::path target = folder.Path() / "settings.json";

  // Names of the temporary files beside the target.
  [[nodiscard]] std::vector<std::string> Temporaries() {
    std::vector<std::string> names = disk.ListFolder(folder.Path());
    std::erase_if(names, [](const std::string& name) { return !name.starts_with(kTemporary); });
    return names;
  }
};

TEST_F(FileSystemAtomicWriteTest, ReplacesFileAndLeavesNoTemporary) {
  WriteFileAtomically(faulty, target, kNew);
  EXPECT_EQ(faulty.Steps(), kStepsPerWrite);
  EXPECT_EQ(disk.ReadFile(target), kNew);
  EXPECT_THAT(Temporaries(), IsEmpty());
}

TEST_F(FileSystemAtomicWriteTest, TemporaryNameCarriesTheProcessAndARandomPart) {
  std::vector<std::string> seen;
  for (int write = 0; write < 2; ++write) {
    support::FaultyFileSystem files(disk);
    // Between step 1, the write, and step 2, the rename, the temporary can be seen under its own
    // name.
    files.AfterStep(1, [&] {
      const std::vector<std::string> names = Temporaries();
      seen.insert(seen.end(), names.begin(), names.end());
    });
    WriteFileAtomically(files, target, kNew);
  }
  const std::string pattern =
      "settings\\.json\\.tmp-" + std::to_string(::getpid()) + "-[0-9a-f]{16}";
  EXPECT_THAT(seen, ElementsAre(MatchesRegex(pattern), MatchesRegex(pattern)));
  EXPECT_NE(seen.front(), seen.back());
}

TEST_F(FileSystemAtomicWriteTest, WritesIntoCurrentFolderForBarePath) {
  struct CurrentFolder {
    explicit CurrentFolder(const std::filesystem::path& path) {
      std::filesystem::current_path(path);
    }
    ~CurrentFolder() { std::filesystem::current_path(previous); }
    // Initialised before the constructor body runs, so it holds the folder that was current before
    // the change.
    std::filesystem::path previous = std::filesystem::current_path();
  };
  {
    const CurrentFolder inside(folder.Path());
    WriteFileAtomically(disk, "bare.json", kNew);
  }
  EXPECT_EQ(disk.ReadFile(folder.Path() / "bare.json"), kNew);
}

// Two games on one folder: the other one saves the same file between this one's write and
// rename. Sharing one temporary name, one would rename or truncate the other's file.
TEST_F(FileSystemAtomicWriteTest, AnotherWriterBetweenWriteAndRenameKeepsItsOwnTemporary) {
  const std::string other = "the other writer's contents";
  faulty.AfterStep(1, [&] {
    // Goes to `disk` directly, so these steps do not count towards those of the outer write.
    WriteFileAtomically(disk, target, other);
    EXPECT_EQ(disk.ReadFile(target), other);
  });
  WriteFileAtomically(faulty, target, kNew);
  EXPECT_EQ(disk.ReadFile(target), kNew);
  EXPECT_THAT(Temporaries(), IsEmpty());
}

TEST_F(FileSystemAtomicWriteTest, FaultAtAnyStepRethrowsAndRemovesTemporary) {
  struct Case {
    int step;
    std::string_view visible;
  };
  // Once the rename has happened, a failing folder sync cannot bring the old file back.
  const Case cases[] = {{1, kOld}, {2, kOld}, {3, kNew}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.step);
    disk.WriteFile(target, kOld);
    support::FaultyFileSystem files(disk);
    files.FailAtStep(test.step);
    EXPECT_THAT([&] { WriteFileAtomically(files, target, kNew); },
                ThrowsMessage<FileSystemError>(
                    StrEq("Injected fault at step " + std::to_string(test.step))));
    EXPECT_EQ(disk.ReadFile(target), test.visible);
    EXPECT_THAT(Temporaries(), IsEmpty());
  }
}

TEST_F(FileSystemAtomicWriteTest, PowerLossAtAnyStepLeavesOldOrNewFile) {
  for (int step = 0; step <= kStepsPerWrite; ++step) {
    SCOPED_TRACE(step);
    disk.WriteFile(target, kOld);
    // A run stopped after step 1 leaves its temporary behind; the next run has to start without
    // it.
    for (const std::string& name : Temporaries())
      disk.Remove(folder.At(name));
    support::FaultyFileSystem files(disk);
    files.StopAfterStep(step);
    // No exception is expected: steps after the stop are dropped silently, since a machine without
    // power reports nothing.
    WriteFileAtomically(files, target, kNew);
    EXPECT_THAT(disk.ReadFile(target), Optional(AnyOf(StrEq(kOld), StrEq(kNew))));
    if (step == 0) {
      // The torn write hit only the temporary file.
      const std::vector<std::string> temporaries = Temporaries();
      ASSERT_EQ(temporaries.size(), 1U);
      // kNew has 33 characters, so the torn half is its first 16, "the new contents".
      EXPECT_EQ(disk.ReadFile(folder.At(temporaries.front())), kNew.substr(0, kNew.size() / 2));
    }
  }
}

// Above any pid_max the kernel allows, so no process has it.
constexpr std::string_view kNoProcess = "4194305";

TEST_F(FileSystemAtomicWriteTest, StaleTemporariesAreRemovedAndThoseOfRunningWritersKept) {
  const std::string self = std::to_string(::getpid());
  struct Case {
    std::string name;
    bool removed;
  };
  // A file goes if it has the bare temporary name, or the full form with an id that no process
  // has. The test's own id and id 1, the init process, belong to running processes. An unused id
  // without the random part does not make a full name, so that file stays.
  const Case cases[] = {
      {"settings.json.tmp", true},
      {"settings.json.tmp-" + std::string(kNoProcess) + "-0123456789abcdef", true},
      {"settings.json.tmp-" + self + "-0123456789abcdef", false},
      {"settings.json.tmp-1-0123456789abcdef", false},
      {"settings.json.tmp-" + std::string(kNoProcess), false},
      {"settings.json.tmp-notes", false},
      {"settings.json.tmpl", false},
      {"other.json.tmp", false},
      {"settings.json", false},
  };
  for (const Case& test : cases)
    folder.Plant(test.name, "x");
  engine::RemoveStaleTemporaries(disk, target);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Existence has to be the opposite of `removed`.
    EXPECT_NE(disk.Exists(folder.At(test.name)), test.removed);
  }
}

}  // namespace
