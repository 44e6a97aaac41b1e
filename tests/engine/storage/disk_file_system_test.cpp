/*
 * Runs DiskFileSystem against real files in a temporary folder: whole-file reads and writes,
 * renaming, removing, listing and creating folders. A missing path is an ordinary answer for
 * reading, removing and listing, while other failures throw a FileSystemError that names the
 * operation, the path and the reason. Reads are also held to regular files of at most 16 MiB,
 * tested on both sides of that limit.
 */
#include "engine/storage/disk_file_system.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_data_folder.h"

namespace {

using engine::DiskFileSystem;
using engine::FileSystemError;
using testing::StrEq;
using testing::ThrowsMessage;

class DiskFileSystemTest : public testing::Test {
 protected:
  support::TempDataFolder folder;
  DiskFileSystem files;
};

TEST_F(DiskFileSystemTest, WrittenFileReadsBackExactly) {
  // The size is odd, 3145735 bytes, so a copy loop with a power-of-two buffer ends on a partial
  // block.
  const std::string large(3 * 1024 * 1024 + 7, 'x');
  // The count of 11 covers "nul", the null byte, "inside" and the byte 0xff. Without it the string
  // would end at the null byte, after 3 characters.
  const std::string cases[] = {"", "hello\n", std::string("nul\0inside\xff", 11), large};
  for (const std::string& contents : cases) {
    SCOPED_TRACE(contents.size());
    files.WriteFile(folder.At("file"), contents);
    EXPECT_EQ(files.ReadFile(folder.At("file")), contents);
  }
}

TEST_F(DiskFileSystemTest, WriteReplacesLongerContents) {
  files.WriteFile(folder.At("file"), "a long first version");
  // Without truncation the file would read "shortg first version".
  files.WriteFile(folder.At("file"), "short");
  EXPECT_EQ(files.ReadFile(folder.At("file")), "short");
}

TEST_F(DiskFileSystemTest, MissingFileReadsAsNothing) {
  // std::nullopt keeps a missing file apart from an empty one, which reads back as an empty
  // string.
  EXPECT_EQ(files.ReadFile(folder.At("missing")), std::nullopt);
  EXPECT_FALSE(files.Exists(folder.At("missing")));
}

TEST_F(DiskFileSystemTest, RenameReplacesTarget) {
  files.WriteFile(folder.At("new"), "new");
  files.WriteFile(folder.At("old"), "old");
  files.Rename(folder.At("new"), folder.At("old"));
  // Syncing a folder is what makes a rename in it durable. The test can show only that the call
  // succeeds.
  files.SyncFolder(folder.Path());
  EXPECT_EQ(files.ReadFile(folder.At("old")), "new");
  EXPECT_FALSE(files.Exists(folder.At("new")));
}

TEST_F(DiskFileSystemTest, RemoveDeletesAndAcceptsMissingFile) {
  files.WriteFile(folder.At("file"), "x");
  files.Remove(folder.At("file"));
  EXPECT_FALSE(files.Exists(folder.At("file")));
  // The file is already gone, so this second call covers the missing case.
  EXPECT_NO_THROW(files.Remove(folder.At("file")));
}

TEST_F(DiskFileSystemTest, ListFolderNamesEveryEntrySortedAndMissingFolderAsNone) {
  folder.Plant("b", "x");
  folder.Plant("a.json", "x");
  folder.Plant("c/inside", "x");
  // The link's target does not exist, yet the link itself must be listed. "c/inside" must not be,
  // since the listing stays on one level, and "." sorts before the letters.
  std::filesystem::create_symlink("missing", folder.At(".link"));
  EXPECT_EQ(files.ListFolder(folder.Path()),
            (std::vector<std::string>{".link", "a.json", "b", "c"}));
  EXPECT_TRUE(files.ListFolder(folder.At("missing")).empty());
}

TEST_F(DiskFileSystemTest, CreateFoldersMakesEveryLevelAndAcceptsExisting) {
  const std::filesystem::path nested = folder.At("a/b/c");
  files.CreateFolders(nested);
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  // A second call finds all three levels in place and must not fail.
  EXPECT_NO_THROW(files.CreateFolders(nested));
}

// A FIFO would block the read until a writer came, a device could be endless: whole-file reads
// take regular files of bounded size only.
TEST_F(DiskFileSystemTest, ReadsOnlyRegularFilesUpToTheLimit) {
  constexpr std::uintmax_t kLimit = 16 * 1024 * 1024;
  ASSERT_EQ(::mkfifo(folder.At("fifo").c_str(), 0600), 0);
  // The check has to look at what the link points to, since /dev/zero never reaches an end.
  std::filesystem::create_symlink("/dev/zero", folder.At("zero"));
  folder.Plant("large", "");
  // Growing the file by its size alone gives 16777217 bytes, one over the limit, without writing
  // them from here.
  std::filesystem::resize_file(folder.At("large"), kLimit + 1);
  std::filesystem::create_directory(folder.At("folder"));
  const std::string root = folder.Path().string();
  struct Case {
    std::string_view name;
    std::string_view reason;
  };
  // A folder keeps the system's own reason, while the FIFO and the device get the class's wording.
  const Case cases[] = {{"fifo", "not a regular file"},
                        {"zero", "not a regular file"},
                        {"large", "larger than 16 MiB"},
                        {"folder", "Is a directory"}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_THAT(
        [&] { (void)files.ReadFile(folder.At(test.name)); },
        ThrowsMessage<FileSystemError>(StrEq("Cannot read " + root + "/" + std::string(test.name) +
                                             ": " + std::string(test.reason))));
  }
  EXPECT_TRUE(std::filesystem::is_fifo(folder.At("fifo")));
  EXPECT_TRUE(std::filesystem::is_symlink(folder.At("zero")));
}

TEST_F(DiskFileSystemTest, ReadsAFileOfExactlyTheLimitAndFollowsSymlinks) {
  // The limit itself is still allowed: 16777216 bytes must read back whole, directly and through a
  // link.
  const std::string limit(16 * 1024 * 1024, 'x');
  files.WriteFile(folder.At("limit"), limit);
  std::filesystem::create_symlink(folder.At("limit"), folder.At("link"));
  EXPECT_EQ(files.ReadFile(folder.At("limit")), limit);
  EXPECT_EQ(files.ReadFile(folder.At("link")), limit);
}

TEST_F(DiskFileSystemTest, ErrorsNameThePathAndTheReason) {
  folder.Plant("file", "x");
  // "full" has a child, so the row that removes it works on a folder that is not empty.
  std::filesystem::create_directories(folder.At("full/child"));
  const std::string root = folder.Path().string();
  struct Case {
    std::string_view name;
    // Stored uncalled, so that the loop can run it under the matcher. The lambdas capture by
    // reference and are called while the fixture and the local strings still exist.
    std::function<void()> operation;
    std::string message;
  };
  // The rows also fix what is not done silently: writing does not create a missing parent folder,
  // removing does not take folders, and syncing accepts neither a missing folder nor a plain file.
  const Case cases[] = {
      {"read a folder", [&] { (void)files.ReadFile(folder.At("full")); },
       "Cannot read " + root + "/full: Is a directory"},
      {"read below a file", [&] { (void)files.ReadFile(folder.At("file/x")); },
       "Cannot read " + root + "/file/x: Not a directory"},
      {"write into a missing folder", [&] { files.WriteFile(folder.At("missing/x"), "x"); },
       "Cannot write " + root + "/missing/x: No such file or directory"},
      {"write over a folder", [&] { files.WriteFile(folder.At("full"), "x"); },
       "Cannot write " + root + "/full: Is a directory"},
      {"rename a missing file", [&] { files.Rename(folder.At("missing"), folder.At("other")); },
       "Cannot rename " + root + "/missing to " + root + "/other: No such file or directory"},
      {"remove a folder", [&] { files.Remove(folder.At("full")); },
       "Cannot remove " + root + "/full: Is a directory"},
      {"sync a missing folder", [&] { files.SyncFolder(folder.At("missing")); },
       "Cannot sync folder " + root + "/missing: No such file or directory"},
      {"sync a file", [&] { files.SyncFolder(folder.At("file")); },
       "Cannot sync folder " + root + "/file: Not a directory"},
      {"create below a file", [&] { files.CreateFolders(folder.At("file/sub")); },
       "Cannot create folder " + root + "/file/sub: Not a directory"},
      {"list a file", [&] { (void)files.ListFolder(folder.At("file")); },
       "Cannot list " + root + "/file: Not a directory"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The operation is passed without being called; ThrowsMessage calls it and examines the
    // exception.
    EXPECT_THAT(test.operation, ThrowsMessage<FileSystemError>(StrEq(test.message)));
  }
}

}  // namespace
