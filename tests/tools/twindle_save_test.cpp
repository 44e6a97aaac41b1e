// Runs the twindle-save tool the way a developer would.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/storage/disk_file_system.h"
#include "saves/save_encryption_settings.h"
#include "saves/save_packer.h"
#include "support/case_name.h"
#include "support/process.h"
#include "support/temp_data_folder.h"
#include "support/text_file.h"

namespace {

// Unpacking is compared with this text byte for byte, so the two-space indent, the key order and
// the final newline all count. The second date lies in year 1, the lowest year the tool's date
// message allows.
constexpr std::string_view kSaveJson = R"({
  "header": {
    "saveDate": {
      "$date": "2026-12-20T10:11:12.345Z"
    },
    "serializationVersion": 8
  },
  "LevelSave": {
    "Level": 12
  },
  "Ads": {
    "LastAdWatchUTCTime": {
      "$date": "0001-01-01T00:00:00.000Z"
    }
  }
}
)";

// Builds a packer in the test process from the key settings in the game's assets, so a file
// written by the tool can be opened without the tool. TWINDLE_ASSETS_DIR must name the folder that
// holds Resources.
corvane::SavePacker GamePacker() {
  engine::DiskFileSystem files;
  engine::Resources resources(
      files, std::filesystem::path(std::getenv("TWINDLE_ASSETS_DIR")) / "Resources");
  const auto settings = resources.Load<corvane::SaveEncryptionSettings>(
      corvane::SaveEncryptionSettings::kResourcePath);
  return corvane::SavePacker(corvane::ParseKeyMaterial(*settings));
}

// The arguments are taken by value because the executable's path is inserted before them. Callers
// pass only what follows the program name.
support::ProcessResult RunSaveTool(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), TWINDLE_SAVE_EXECUTABLE);
  return support::RunProcess(arguments);
}

class TwindleSaveTest : public testing::Test {
 protected:
  std::string At(std::string_view name) const { return folder.At(name).string(); }

  support::TempDataFolder folder;
};

TEST_F(TwindleSaveTest, PackedJsonUnpacksAsItWasWithItsDateTimes) {
  folder.Plant("save.json", kSaveJson);
  // The exit code is asserted, not just expected, because the later steps read the file this one
  // writes.
  const auto packed = RunSaveTool({"pack", At("save.json"), "-o", At("save.dat")});
  ASSERT_EQ(packed.exitCode, 0) << packed.err;
  EXPECT_EQ(packed.out, "");

  // The date-times are BSON UTC date-times (type 0x09) in the file.
  const std::string raw = support::ReadTextFile(folder.At("save.dat"));
  const std::vector<std::byte> document =
      GamePacker().Decrypt({reinterpret_cast<const std::byte*>(raw.data()), raw.size()});
  // The length is passed along because BSON contains zero bytes, at which a plain C string would
  // end.
  const std::string bson(reinterpret_cast<const char*>(document.data()), document.size());
  // An explicit length keeps the closing zero of the element name in the pattern: one type byte,
  // eight letters and the zero make 10. For the longer name it is 1 + 18 + 1 = 20. A date stored
  // as a string would have another type byte and not match.
  EXPECT_NE(bson.find(std::string("\x09saveDate\0", 10)), std::string::npos);
  EXPECT_NE(bson.find(std::string("\x09LastAdWatchUTCTime\0", 20)), std::string::npos);

  const auto unpacked = RunSaveTool({"unpack", At("save.dat")});
  EXPECT_EQ(unpacked.exitCode, 0) << unpacked.err;
  EXPECT_EQ(unpacked.out, kSaveJson);
  EXPECT_EQ(unpacked.err, "");

  const auto info = RunSaveTool({"info", At("save.dat")});
  EXPECT_EQ(info.exitCode, 0) << info.err;
  // These figures follow from kSaveJson, so a change to that text may need a change here. The
  // header supplies the version and date and is not listed as a component.
  EXPECT_EQ(info.out,
            "version 8\nsave date 2026-12-20T10:11:12.345Z\ncomponents LevelSave, Ads\n"
            "size 144 bytes\n");
}

TEST_F(TwindleSaveTest, TheKeySettingsCanBeGivenAndOtherSettingsCannotReadTheSave) {
  folder.Plant("save.json", kSaveJson);
  folder.Plant("other.json",
               R"({"keyData": ")" + std::string(64, '7') + R"(", "salt": "0011223344556677"})");
  ASSERT_EQ(
      RunSaveTool({"--settings", At("other.json"), "pack", At("save.json"), "-o", At("o.dat")})
          .exitCode,
      0);
  EXPECT_EQ(RunSaveTool({"unpack", At("o.dat"), "--settings", At("other.json")}).out, kSaveJson);
  // With no settings given, the tool falls back to its default keys, which do not fit this save.
  const auto wrongKey = RunSaveTool({"unpack", At("o.dat")});
  EXPECT_EQ(wrongKey.exitCode, 1);
  EXPECT_NE(wrongKey.err.find("twindle-save: " + At("o.dat") +
                              ": Save is neither an encrypted "
                              "save"),
            std::string::npos)
      << wrongKey.err;
}

// In arguments and firstLine, "@name" stands for a file in the test's own folder, whose path is
// known only at run time. Exit code 2 marks command line errors in these cases, and 1 marks inputs
// that cannot be used.
struct FailureCase {
  std::string name;
  std::vector<std::string> arguments;
  int exitCode;
  std::string firstLine;
};

class TwindleSaveFailureTest : public testing::TestWithParam<FailureCase> {};

// Arguments name files in the folder as "@name".
TEST_P(TwindleSaveFailureTest, ExitsWithItsCodeAndAOneLineReason) {
  support::TempDataFolder folder;
  // The text stops after six bytes, so the parser meets the end of input at byte 7, the position
  // the BadJson case expects.
  folder.Plant("bad.json", "{\"a\": ");
  folder.Plant("list.json", "[1]");
  folder.Plant("date.json", R"({"header": {"saveDate": {"$date": "soon"}}})");
  folder.Plant("empty.dat", "");
  folder.Plant("bad-settings.json", R"({"keyData": "00", "salt": "0011223344556677"})");
  std::vector<std::string> arguments;
  // A lone "@" leaves an empty name, with which the FolderAsSave case passes the folder itself as
  // the save.
  for (const std::string& argument : GetParam().arguments) {
    arguments.push_back(argument.starts_with('@') ? folder.At(argument.substr(1)).string()
                                                  : argument);
  }
  std::string firstLine = GetParam().firstLine;
  // A name runs from "@" to the next colon, so "@bad.json: not JSON" gives bad.json. The search
  // resumes after the inserted path, so an "@" within that path is not expanded again.
  for (auto at = firstLine.find('@'); at != std::string::npos; at = firstLine.find('@', at)) {
    const auto end = firstLine.find(':', at);
    const std::string path = folder.At(firstLine.substr(at + 1, end - at - 1)).string();
    firstLine.replace(at, end - at, path);
    at += path.size();
  }
  const auto result = RunSaveTool(arguments);
  EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.err;
  // Only the first line is compared here, which leaves room for more text after a command line
  // error. For exit code 1 the check below allows nothing beyond that line.
  EXPECT_EQ(result.err.substr(0, result.err.find('\n')), firstLine) << result.err;
  if (GetParam().exitCode == 1) {
    EXPECT_EQ(result.err, firstLine + "\n");
  }
}

// Some cases also fix the order of checks: PackWithoutOutput names a broken file yet must report
// the missing option, and BadSettings must report the settings before the empty save.
const FailureCase kFailureCases[] = {
    {"NoCommand", {}, 2, "twindle-save: A subcommand is required"},
    {"UnknownCommand", {"dump", "x"}, 2, "twindle-save: A subcommand is required"},
    {"PackWithoutOutput", {"pack", "@bad.json"}, 2, "twindle-save: --output is required"},
    {"MissingSave", {"unpack", "@missing.dat"}, 1, "twindle-save: @missing.dat: no such file"},
    {"EmptySave",
     {"info", "@empty.dat"},
     1,
     "twindle-save: @empty.dat: Save is neither an encrypted save (0 bytes are fewer than an IV "
     "and one encrypted block) nor save text (Save text is not JSON (at byte 1))"},
    {"FolderAsSave", {"unpack", "@"}, 1, "twindle-save: @: Cannot read @: Is a directory"},
    {"BadJson",
     {"pack", "@bad.json", "-o", "@out.dat"},
     1,
     "twindle-save: @bad.json: not JSON (at byte 7)"},
    {"JsonNotAnObject",
     {"pack", "@list.json", "-o", "@out.dat"},
     1,
     "twindle-save: @list.json: not a JSON object"},
    {"MalformedDate",
     {"pack", "@date.json", "-o", "@out.dat"},
     1,
     "twindle-save: @date.json: /header/saveDate: malformed $date: not an ISO 8601 date-time of "
     "the years 0001 to 9999"},
    {"BadSettings",
     {"unpack", "@empty.dat", "--settings", "@bad-settings.json"},
     1,
     "twindle-save: @bad-settings.json: Save encryption setting keyData must be 64 hex digits"},
    {"MissingSettings",
     {"unpack", "@empty.dat", "--settings", "@none.json"},
     1,
     "twindle-save: @none.json: no such file"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TwindleSaveFailureTest, testing::ValuesIn(kFailureCases),
                         support::CaseName());

}  // namespace
