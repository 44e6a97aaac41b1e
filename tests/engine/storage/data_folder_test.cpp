/*
 * Checks how the data folder is chosen from an override and the environment, and how it is then
 * created and probed for writing. The choice is tested with tables whose rows set XDG_DATA_HOME
 * and HOME through ScopedEnvironment, which restores them before the next row. Preparation runs on
 * real folders below the fixture's temporary one. Failures must be a DataFolderError with exactly
 * the expected message.
 */
#include "engine/storage/data_folder.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_data_folder.h"
#include "support/text_file.h"

namespace {

using engine::DataFolderError;
using testing::StrEq;
using testing::ThrowsMessage;

// Sets or unsets an environment variable and puts the old value back afterwards.
class ScopedEnvironment {
 public:
  // No value means unset, which differs from an empty string. The old value is copied into a
  // string before Set runs, because changing the environment may invalidate what getenv returned.
  ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name(name) {
    if (const char* current = std::getenv(name)) previous = current;
    Set(value);
  }
  // A copy would restore the variable a second time, perhaps over a newer value.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment() { Set(previous); }

 private:
  void Set(const std::optional<std::string>& value) const {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }

  // Not owned: the name must outlive the object, as the string literals used here do.
  const char* name;
  std::optional<std::string> previous;
};

class DataFolderTest : public testing::Test {
 protected:
  support::TempDataFolder temporary;
};

TEST_F(DataFolderTest, ResolvesOverrideThenXdgDataHomeThenHome) {
  struct Case {
    std::string_view name;
    std::optional<std::filesystem::path> override;
    std::optional<std::string> dataHome;
    std::optional<std::string> home;
    std::filesystem::path expected;
  };
  // An override is used as the folder itself, while the variables name a parent: "/xdg" gives
  // "/xdg/twindle", and "/home/ann" gives "/home/ann/.local/share/twindle". Rows with several
  // sources set show which one wins.
  const Case cases[] = {
      {"absolute override wins", "/srv/saves", "/xdg", "/home/ann", "/srv/saves"},
      {"relative override is made absolute", "saves", "/xdg", "/home/ann",
       std::filesystem::current_path() / "saves"},
      {"XDG_DATA_HOME", std::nullopt, "/xdg", "/home/ann", "/xdg/twindle"},
      {"relative XDG_DATA_HOME is ignored", std::nullopt, "relative", "/home/ann",
       "/home/ann/.local/share/twindle"},
      {"empty XDG_DATA_HOME is ignored", std::nullopt, "", "/home/ann",
       "/home/ann/.local/share/twindle"},
      {"HOME alone", std::nullopt, std::nullopt, "/home/ann", "/home/ann/.local/share/twindle"},
      {"override without any variable", "/srv/saves", std::nullopt, std::nullopt, "/srv/saves"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Both objects live for one pass of the loop, so a row never sees the variables of the row
    // before.
    const ScopedEnvironment dataHome("XDG_DATA_HOME", test.dataHome);
    const ScopedEnvironment home("HOME", test.home);
    EXPECT_EQ(engine::ResolveDataFolder(test.override), test.expected);
  }
}

TEST_F(DataFolderTest, ResolveWithoutAnyFolderThrows) {
  struct Case {
    std::string_view name;
    std::optional<std::string> dataHome;
    std::optional<std::string> home;
  };
  const Case cases[] = {{"nothing set", std::nullopt, std::nullopt},
                        {"both empty", "", ""},
                        {"relative XDG_DATA_HOME only", "relative", std::nullopt}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const ScopedEnvironment dataHome("XDG_DATA_HOME", test.dataHome);
    const ScopedEnvironment home("HOME", test.home);
    EXPECT_THAT([] { (void)engine::ResolveDataFolder(std::nullopt); },
                ThrowsMessage<DataFolderError>(
                    StrEq("No data folder: set XDG_DATA_HOME or HOME, or pass --data-dir")));
  }
  // An override that is present but empty is an error of its own and does not fall back to the
  // variables, as std::nullopt does.
  EXPECT_THAT(
      [] { (void)engine::ResolveDataFolder(std::filesystem::path()); },
      ThrowsMessage<DataFolderError>(StrEq("No data folder: cannot use \"\" (Invalid argument)")));
}

TEST_F(DataFolderTest, CreatesMissingFoldersAndLeavesNoProbe) {
  const std::filesystem::path folder = temporary.At("a/b/twindle");
  engine::PrepareDataFolder(folder);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // An empty folder shows that the write probe was removed again.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(DataFolderTest, KeepsWhatAnExistingFolderHolds) {
  std::filesystem::create_directory(temporary.At("twindle"));
  temporary.Plant("twindle/settings.json", "{}");
  engine::PrepareDataFolder(temporary.At("twindle"));
  EXPECT_EQ(std::filesystem::file_size(temporary.At("twindle/settings.json")), 2U);
  // Any other name here would be something the preparation left behind.
  for (const auto& entry : std::filesystem::directory_iterator(temporary.At("twindle")))
    EXPECT_EQ(entry.path().filename(), "settings.json");
}

// Another Twindle starting on the same folder may be probing it at this very moment.
TEST_F(DataFolderTest, LeavesTheProbeOfAnotherStartAlone) {
  std::filesystem::create_directory(temporary.At("twindle"));
  // The planted file has to keep its contents, so the preparation may neither overwrite nor delete
  // a file of this name.
  temporary.Plant("twindle/.write-test", "ok\n");
  engine::PrepareDataFolder(temporary.At("twindle"));
  EXPECT_EQ(support::ReadTextFile(temporary.At("twindle/.write-test")), "ok\n");
}

// A folder whose path leaves no room for a file name below it: even root cannot create one.
[[nodiscard]] std::filesystem::path FolderWithoutRoomBelow(const std::filesystem::path& base) {
  // With a PATH_MAX of 4096, as on Linux, this is 4080. A slash and a name of 15 bytes make 4096,
  // one more than fits beside the terminating null, so the probe's name must be at least that long
  // for the test to work.
  constexpr std::size_t kLength = PATH_MAX - 16;
  std::string path = base.string();
  // A pass needs room for a slash and one character. Parts stop at 200 bytes to stay below the
  // usual limit of 255 for one name. From 4050 bytes, the last part gets min(200, 4080 - 4050 - 1)
  // = 29 characters, and the path ends at 4080.
  while (path.size() + 2 <= kLength)
    path += "/" + std::string(std::min<std::size_t>(200, kLength - path.size() - 1), 'd');
  std::filesystem::create_directories(path);
  return path;
}

TEST_F(DataFolderTest, UnwritableFolderThrows) {
  temporary.Plant("file", "x");
  // Built below the temporary folder, so that its length counts towards the limit.
  const std::filesystem::path full = FolderWithoutRoomBelow(temporary.Path());
  struct Case {
    std::string_view name;
    std::filesystem::path folder;
    std::string_view reason;
  };
  // Tests may run as root, so permissions cannot make a folder unwritable here.
  const Case cases[] = {{"below a regular file", temporary.At("file/sub"), "Not a directory"},
                        {"a regular file", temporary.At("file"), "Not a directory"},
                        {"probe cannot be created", full, "File name too long"}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_THAT([&] { engine::PrepareDataFolder(test.folder); },
                ThrowsMessage<DataFolderError>(
                    StrEq("Data folder is not writable: " + test.folder.string() + " (" +
                          std::string(test.reason) + ")")));
  }
  // The failed probe must not leave a file behind.
  EXPECT_TRUE(std::filesystem::is_empty(full));
}

}  // namespace
