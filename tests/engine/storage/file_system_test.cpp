#include "engine/storage/file_system.h"

#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/storage/disk_file_system.h"
#include "support/faulty_file_system.h"
#include "support/temp_data_folder.h"

namespace {

using engine::FileSystemError;
using engine::WriteFileAtomically;
using testing::AnyOf;
using testing::Optional;
using testing::StrEq;
using testing::ThrowsMessage;

constexpr std::string_view kOld = "the old contents";
constexpr std::string_view kNew = "the new contents, somewhat longer";
// Write the temporary file, rename it over the target, sync the folder.
constexpr int kStepsPerWrite = 3;

class FileSystemAtomicWriteTest : public testing::Test {
 protected:
  void SetUp() override { disk.WriteFile(target, kOld); }

  support::TempDataFolder folder;
  engine::DiskFileSystem disk;
  support::FaultyFileSystem faulty{disk};
  const std::filesystem::path target = folder.Path() / "settings.json";
  const std::filesystem::path temporary = folder.Path() / "settings.json.tmp";
};

TEST_F(FileSystemAtomicWriteTest, ReplacesFileAndLeavesNoTemporary) {
  WriteFileAtomically(faulty, target, kNew);
  EXPECT_EQ(faulty.Steps(), kStepsPerWrite);
  EXPECT_EQ(disk.ReadFile(target), kNew);
  EXPECT_FALSE(disk.Exists(temporary));
}

TEST_F(FileSystemAtomicWriteTest, WritesIntoCurrentFolderForBarePath) {
  struct CurrentFolder {
    explicit CurrentFolder(const std::filesystem::path& path) {
      std::filesystem::current_path(path);
    }
    ~CurrentFolder() { std::filesystem::current_path(previous); }
    std::filesystem::path previous = std::filesystem::current_path();
  };
  {
    const CurrentFolder inside(folder.Path());
    WriteFileAtomically(disk, "bare.json", kNew);
  }
  EXPECT_EQ(disk.ReadFile(folder.Path() / "bare.json"), kNew);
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
    EXPECT_FALSE(disk.Exists(temporary));
  }
}

TEST_F(FileSystemAtomicWriteTest, PowerLossAtAnyStepLeavesOldOrNewFile) {
  for (int step = 0; step <= kStepsPerWrite; ++step) {
    SCOPED_TRACE(step);
    disk.WriteFile(target, kOld);
    disk.Remove(temporary);
    support::FaultyFileSystem files(disk);
    files.StopAfterStep(step);
    WriteFileAtomically(files, target, kNew);
    EXPECT_THAT(disk.ReadFile(target), Optional(AnyOf(StrEq(kOld), StrEq(kNew))));
    if (step == 0) {
      // The torn write hit only the temporary file.
      EXPECT_EQ(disk.ReadFile(temporary), kNew.substr(0, kNew.size() / 2));
    }
  }
}

}  // namespace
