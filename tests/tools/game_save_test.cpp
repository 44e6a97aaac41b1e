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

// Ctrl+Alt and "=" (working amount ×10), "A" (add it), "Z" (spend the whole balance), in a
// debug build: the spend asks for a save, which holds the changed wallet, and the next start
// logs that balance.
TEST(GameSaveTest, TheCoinDebugKeysChangeTheWalletTheSaveHoldsAndTheNextStartLogs) {
  support::TempDataFolder data;
  std::string input = "twindle input log 1\nseed 1\n";
  const std::vector<std::pair<int, std::vector<std::string>>> keys = {
      {20, {"LeftCtrl down", "LeftAlt down", "Equals down"}},
      {21, {"Equals up"}},
      {30, {"A down"}},
      {31, {"A up"}},
      {40, {"Z down"}},
      {41, {"Z up", "LeftAlt up", "LeftCtrl up"}}};
  for (int frame = 0; frame < 60; ++frame) {
    input += std::to_string(frame) + " step 0.016666666666666666\n";
    for (const auto& [at, events] : keys) {
      if (at != frame) continue;
      for (const std::string& event : events)
        input += std::to_string(frame) + " key " + event + "\n";
    }
  }
  data.Plant("coin-keys.txt", input);
  const auto played =
      Game(data, {"--build-type", "debug", "--replay-input", data.At("coin-keys.txt").string()});
  ASSERT_EQ(played.exitCode, 0) << played.err;
  EXPECT_EQ(Unpacked(data)["Wallet"],
            Json::parse(R"({"accounts": [{"currency": "Coin", "amount": 0.0, "spent": 1100.0}]})"));
  EXPECT_EQ(Json::parse(support::ReadTextFile(data.At("settings.json")))["currency_debug_Coin"],
            1000.0);

  const auto next = Game(data, {"--frames", "10"});
  ASSERT_EQ(next.exitCode, 0) << next.err;
  EXPECT_NE(support::ReadTextFile(data.At("twindle.log"))
                .find("[info] Wallet: <color=yellow>Coin</color> 0, spent 1.10k\n"),
            std::string::npos);
}

}  // namespace
