// The game's own saves, through the real executable and twindle-save: written by the save
// soak's owner, edited with the tool, read at the next start; and the last save of a run is on
// disk after a normal exit.

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/process.h"
#include "support/temp_data_folder.h"
#include "support/text_file.h"

namespace {

using Json = nlohmann::ordered_json;

support::ProcessResult Game(const support::TempDataFolder& data, std::vector<std::string> flags) {
  std::vector<std::string> arguments = {TWINDLE_EXECUTABLE, "--headless",        "--seed", "1",
                                        "--data-dir",       data.Path().string()};
  arguments.insert(arguments.end(), flags.begin(), flags.end());
  return support::RunProcess(arguments);
}

support::ProcessResult Tool(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), TWINDLE_SAVE_EXECUTABLE);
  return support::RunProcess(arguments);
}

Json Unpacked(const support::TempDataFolder& data) {
  const auto unpacked = Tool({"unpack", data.At("save.dat").string()});
  EXPECT_EQ(unpacked.exitCode, 0) << unpacked.err;
  return Json::parse(unpacked.out);
}

TEST(GameSaveTest, ASaveTheGameWroteAndTheToolChangedIsWhatTheNextStartLoads) {
  support::TempDataFolder data;
  const auto first = Game(data, {"--frames", "30", "--save-soak", "3"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  Json save = Unpacked(data);
  ASSERT_EQ(save["SaveSoak"]["counter"], 3);
  EXPECT_TRUE(save["header"]["saveDate"].contains("$date"));

  save["SaveSoak"]["counter"] = 41;
  save["SaveSoak"]["note"] = "edited";
  data.Plant("edited.json", save.dump(2));
  const auto packed =
      Tool({"pack", data.At("edited.json").string(), "-o", data.At("save.dat").string()});
  ASSERT_EQ(packed.exitCode, 0) << packed.err;

  const auto second = Game(data, {"--frames", "5", "--save-soak", "0"});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  const std::string log = support::ReadTextFile(data.At("twindle.log"));
  EXPECT_NE(log.find("Save soak: loaded counter 41, note \"edited\""), std::string::npos) << log;
}

// The soak's last request falls in the run's last frame: only the exit can finish that save.
TEST(GameSaveTest, ANormalExitWritesTheSaveAskedForInTheLastFrame) {
  support::TempDataFolder probe;
  ASSERT_EQ(Game(probe, {"--frames", "60", "--save-soak", "3"}).exitCode, 0);
  const std::string log = support::ReadTextFile(probe.At("twindle.log"));
  std::smatch found;
  ASSERT_TRUE(std::regex_search(log, found,
                                std::regex("asked for its last save, counter 3, in frame (\\d+)")))
      << log;
  // Frames completed before the one that asked.
  const int lastFrame = std::stoi(found[1].str()) + 1;

  support::TempDataFolder data;
  const auto run = Game(data, {"--frames", std::to_string(lastFrame), "--save-soak", "3"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(support::ReadTextFile(data.At("twindle.log")).find("asked for its last save"),
            std::string::npos);
  EXPECT_EQ(Unpacked(data)["SaveSoak"]["counter"], 3);
}

}  // namespace
