/*
 * Exercises DiskFileSystem against real files in a temporary folder. The first tests cover what
 * succeeds: exact contents, replacement, renaming, and tolerance of a missing file or an existing
 * folder. The last one is a table of failing operations whose full messages are compared. The
 * fixture gives each test its own folder, so files left by one test do not reach another.
 */
#include "engine/disk_file_system.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_data_folder.h"

namespace {

using engine::DiskFileSystem;
using engine::FileSystemError;
using testing::StrEq;
using testing::ThrowsMessage;

class DiskFileSystemTest : public testing::Test {
 protected:
  [[nodiscard]] std::filesystem::path At(std::string_view name) const {
    return folder.Path() / name;
  }

  // Goes through the standard library rather than DiskFileSystem, so that setup does not rely on
  // the class under test. The temporary stream closes at the end of the statement, which puts the
  // contents in the file before the test goes on.
  void Plant(std::string_view name, std::string_view contents) const {
    std::ofstream(At(name), std::ios::binary) << contents;
  }

  support::TempDataFolder folder;
  DiskFileSystem files;
};

TEST_F(DiskFileSystemTest, WrittenFileReadsBackExactly) {
  // 3,145,735 bytes: the odd 7 keeps the size from being a multiple of a round buffer size, so a
  // loop that loses a partial last chunk would show up.
  const std::string large(3 * 1024 * 1024 + 7, 'x');
  // The explicit length of 11 counts 3 + 1 + 6 + 1 characters; without it the string would end at
  // the embedded NUL, after "nul".
  const std::string cases[] = {"", "hello\n", std::string("nul\0inside\xff", 11), large};
  for (const std::string& contents : cases) {
    SCOPED_TRACE(contents.size());
    files.WriteFile(At("file"), contents);
    EXPECT_EQ(files.ReadFile(At("file")), contents);
  }
}

TEST_F(DiskFileSystemTest, WriteReplacesLongerContents) {
  files.WriteFile(At("file"), "a long first version");
  files.WriteFile(At("file"), "short");
  EXPECT_EQ(files.ReadFile(At("file")), "short");
}

TEST_F(DiskFileSystemTest, MissingFileReadsAsNothing) {
  // An absent file gives no value, which keeps it distinct from an empty file, whose contents read
  // back as "".
  EXPECT_EQ(files.ReadFile(At("missing")), std::nullopt);
  EXPECT_FALSE(files.Exists(At("missing")));
}

TEST_F(DiskFileSystemTest, RenameReplacesTarget) {
  files.WriteFile(At("new"), "new");
  files.WriteFile(At("old"), "old");
  files.Rename(At("new"), At("old"));
  files.SyncFolder(folder.Path());
  EXPECT_EQ(files.ReadFile(At("old")), "new");
  EXPECT_FALSE(files.Exists(At("new")));
}

TEST_F(DiskFileSystemTest, RemoveDeletesAndAcceptsMissingFile) {
  files.WriteFile(At("file"), "x");
  files.Remove(At("file"));
  EXPECT_FALSE(files.Exists(At("file")));
  EXPECT_NO_THROW(files.Remove(At("file")));
}

TEST_F(DiskFileSystemTest, CreateFoldersMakesEveryLevelAndAcceptsExisting) {
  const std::filesystem::path nested = At("a/b/c");
  files.CreateFolders(nested);
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_NO_THROW(files.CreateFolders(nested));
}

TEST_F(DiskFileSystemTest, ErrorsNameThePathAndTheReason) {
  Plant("file", "x");
  // Gives the folder "full" a child, so the cases below that target it meet a folder that is not
  // empty.
  std::filesystem::create_directories(At("full/child"));
  const std::string root = folder.Path().string();
  struct Case {
    std::string_view name;
    // Kept as a callable because the matcher has to run the operation itself to catch what it
    // throws.
    std::function<void()> operation;
    std::string message;
  };
  // A path that leads through a regular file is an error when read, unlike a plain missing file,
  // which reads as nothing. The cases share one folder: "missing" must stay absent and "file" must
  // stay a file, which holds as long as the operations fail as expected.
  const Case cases[] = {
      {"read a folder", [&] { (void)files.ReadFile(At("full")); },
       "Cannot read " + root + "/full: Is a directory"},
      {"read below a file", [&] { (void)files.ReadFile(At("file/x")); },
       "Cannot read " + root + "/file/x: Not a directory"},
      {"write into a missing folder", [&] { files.WriteFile(At("missing/x"), "x"); },
       "Cannot write " + root + "/missing/x: No such file or directory"},
      {"write over a folder", [&] { files.WriteFile(At("full"), "x"); },
       "Cannot write " + root + "/full: Is a directory"},
      {"rename a missing file", [&] { files.Rename(At("missing"), At("other")); },
       "Cannot rename " + root + "/missing to " + root + "/other: No such file or directory"},
      {"remove a folder", [&] { files.Remove(At("full")); },
       "Cannot remove " + root + "/full: Is a directory"},
      {"sync a missing folder", [&] { files.SyncFolder(At("missing")); },
       "Cannot sync folder " + root + "/missing: No such file or directory"},
      {"sync a file", [&] { files.SyncFolder(At("file")); },
       "Cannot sync folder " + root + "/file: Not a directory"},
      {"create below a file", [&] { files.CreateFolders(At("file/sub")); },
       "Cannot create folder " + root + "/file/sub: Not a directory"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // StrEq compares the whole message, so a changed path, reason or prefix fails the case.
    EXPECT_THAT(test.operation, ThrowsMessage<FileSystemError>(StrEq(test.message)));
  }
}

}  // namespace
