/*
 * Checks the exclusive lock on a data folder, which lasts as long as its DataFolderLock object.
 * Conflicts are staged inside one process, by a second lock object or by a plain flock on
 * twindle.lock, and a spawned child covers descriptors that outlive the lock. Failures are matched
 * by their whole message, and the fixture gives each test a temporary folder of its own.
 */
#include "engine/storage/data_folder_lock.h"

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/storage/data_folder.h"
#include "support/temp_data_folder.h"
#include "support/text_file.h"

// POSIX leaves this declaration to the program; posix_spawnp below hands it to the child as its
// environment.
extern char** environ;

namespace {

using engine::DataFolderError;
using engine::DataFolderLock;
using testing::StrEq;
using testing::ThrowsMessage;

class DataFolderLockTest : public testing::Test {
 protected:
  [[nodiscard]] std::string InUse() const {
    return "Another Twindle is using " + folder.Path().string();
  }

  support::TempDataFolder folder;
};

TEST_F(DataFolderLockTest, ASecondLockThrowsUntilTheFirstGoes) {
  // The optional lets reset() end the lock in the middle of the test.
  std::optional<DataFolderLock> first(std::in_place, folder.Path());
  EXPECT_THAT([&] { DataFolderLock second(folder.Path()); },
              ThrowsMessage<DataFolderError>(StrEq(InUse())));
  first.reset();
  EXPECT_NO_THROW(DataFolderLock again(folder.Path()));
  // Removing the file would let two processes lock two different files of one name.
  EXPECT_TRUE(std::filesystem::is_regular_file(folder.At("twindle.lock")));
}

// flock locks belong to an open file, not to a process: any other open of the file conflicts,
// whether another Twindle made it or this one.
TEST_F(DataFolderLockTest, ALockOnAnotherOpenOfTheFileStopsIt) {
  // O_CREAT is needed because no DataFolderLock has made the file yet.
  const int other = ::open(folder.At("twindle.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_THAT([&] { DataFolderLock lock(folder.Path()); },
              ThrowsMessage<DataFolderError>(StrEq(InUse())));
  ::close(other);
  // Closing the one descriptor of that open file dropped its flock, so the folder is free again.
  EXPECT_NO_THROW(DataFolderLock lock(folder.Path()));
}

TEST_F(DataFolderLockTest, FoldersAreLockedApart) {
  const support::TempDataFolder otherFolder;
  const DataFolderLock first(folder.Path());
  EXPECT_NO_THROW(DataFolderLock second(otherFolder.Path()));
}

TEST_F(DataFolderLockTest, KeepsWhatTheLockFileHolds) {
  folder.Plant("twindle.lock", "from an older run");
  // Taking the lock must not truncate the file.
  const DataFolderLock lock(folder.Path());
  EXPECT_EQ(support::ReadTextFile(folder.At("twindle.lock")), "from an older run");
}

// A program started with every descriptor it may inherit, unlike SpawnedProcess's; killed and
// reaped when this goes.
class InheritingChild {
 public:
  InheritingChild() {
    // The argument array takes pointers to non-const char, so the strings are writable arrays and
    // not literals.
    char sleep[] = "sleep";
    char seconds[] = "30";
    char* arguments[] = {sleep, seconds, nullptr};
    // The pid is not specified after a failed spawn, so it goes back to -1 for Started() and the
    // destructor.
    if (::posix_spawnp(&pid, "sleep", nullptr, nullptr, arguments, environ) != 0) pid = -1;
  }
  // A copy would kill and reap the same pid a second time.
  InheritingChild(const InheritingChild&) = delete;
  InheritingChild& operator=(const InheritingChild&) = delete;
  ~InheritingChild() {
    // kill() with -1 signals every process it may reach, and with 0 the caller's own group.
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }

  [[nodiscard]] bool Started() const { return pid > 0; }

 private:
  pid_t pid = -1;
};

// Programs the game starts (a browser for the store page, say) may outlive it.
TEST_F(DataFolderLockTest, AProgramStartedWhileLockedDoesNotKeepTheLock) {
  std::optional<DataFolderLock> lock(std::in_place, folder.Path());
  // The child must start while the lock is held. A descriptor it inherited would share the open
  // file, and merely closing the parent's copy would then leave the folder locked while the child
  // sleeps.
  const InheritingChild child;
  // Without a running child the rest would pass and prove nothing.
  ASSERT_TRUE(child.Started());
  lock.reset();
  EXPECT_NO_THROW(DataFolderLock again(folder.Path()));
}

TEST_F(DataFolderLockTest, LockFileThatCannotBeOpenedThrows) {
  std::filesystem::create_directories(folder.At("folder/twindle.lock"));
  std::filesystem::create_directory(folder.At("linked"));
  // The link dangles: an open that followed it with O_CREAT would create "elsewhere", which the
  // last check rules out.
  std::filesystem::create_symlink(folder.At("elsewhere"), folder.At("linked/twindle.lock"));
  struct Case {
    std::string_view name;
    std::filesystem::path folder;
    std::string_view reason;
  };
  const Case cases[] = {
      {"missing folder", folder.At("missing"), "No such file or directory"},
      {"lock file is a folder", folder.At("folder"), "Is a directory"},
      {"lock file is a link", folder.At("linked"), "Too many levels of symbolic links"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_THAT(
        [&] { DataFolderLock lock(test.folder); },
        ThrowsMessage<DataFolderError>(StrEq("Cannot lock the data folder " + test.folder.string() +
                                             " (" + std::string(test.reason) + ")")));
  }
  EXPECT_FALSE(std::filesystem::exists(folder.At("elsewhere")));
}

}  // namespace
