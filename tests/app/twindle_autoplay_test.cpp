// The bot playing the real twindle executable headless, as a script would run it.

#include <cstdint>
#include <optional>
#include <regex>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/game_save_packer.h"
#include "support/process.h"
#include "support/temp_data_folder.h"
#include "support/text_file.h"

namespace {

using Json = nlohmann::ordered_json;

const std::regex kLevelLine(
    R"(level ([0-9]+): (completed|failed), pairs [0-9]+, wrong [0-9]+, coins ([+-][0-9]+), [0-9]+\.[0-9] s)");

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    lines.push_back(line);
  return lines;
}

// The level lines and the state hash lines that follow them, without a replay's summary line.
std::vector<std::string> Report(const std::string& out) {
  std::vector<std::string> report;
  for (const std::string& line : Lines(out)) {
    if (line.starts_with("level ") || line.starts_with("state hash ")) report.push_back(line);
  }
  return report;
}

std::optional<Json> SaveIn(const support::TempDataFolder& data) {
  const std::string raw = support::ReadTextFile(data.At("save.dat"));
  return support::GameSavePacker().Unpack(
      std::span(reinterpret_cast<const std::byte*>(raw.data()), raw.size()));
}

double CoinsIn(const Json& save) {
  for (const Json& account : save["Wallet"]["accounts"]) {
    if (account["currency"] == "Coin") return account["amount"].get<double>();
  }
  return 0.0;
}

// What the level flow does on its own: the bot sees the home window, presses play, and the
// level starts (whether it can then be played through or not).
TEST(TwindleAutoplayTest, TheBotPressesPlayOnTheHomeWindow) {
  support::TempDataFolder data;
  const auto result =
      support::RunProcess({TWINDLE_EXECUTABLE, "--autoplay", "1", "--headless", "--seed", "7",
                           "--frames", "600", "--data-dir", data.Path().string()});
  ASSERT_NE(result.exitCode, -1) << result.err;
  const std::string log = support::ReadTextFile(data.At("twindle.log"));
  EXPECT_NE(log.find("Autoplay: the bot plays 1 levels, mistakes 0"), std::string::npos) << log;
  EXPECT_NE(log.find("Game Status changed to <color=blue>LevelStarted</color>"), std::string::npos)
      << log;
  // The level may end and the run with it before the frame cap.
  EXPECT_TRUE(std::regex_search(log, std::regex("Autoplay: [0-9]+ frames, frame time p50 ")))
      << log;
}

// The bot's taps are input like a person's: recorded, they replay without a bot to the same
// state (the level it started included).
TEST(TwindleAutoplayTest, ARecordedPressOnPlayReplaysWithoutTheBot) {
  support::TempDataFolder recorded;
  const std::string log = recorded.At("autoplay.input").string();
  const auto played = support::RunProcess(
      {TWINDLE_EXECUTABLE, "--autoplay", "1", "--headless", "--seed", "7", "--frames", "400",
       "--state-hash", "--record-input", log, "--data-dir", recorded.Path().string()});
  ASSERT_NE(played.exitCode, -1) << played.err;
  EXPECT_NE(support::ReadTextFile(log).find(" pointer mouse down "), std::string::npos);
  support::TempDataFolder replayed;
  const auto replay = support::RunProcess({TWINDLE_EXECUTABLE, "--replay-input", log,
                                           "--state-hash", "--data-dir", replayed.Path().string()});
  EXPECT_EQ(replay.exitCode, 0) << replay.err;
  EXPECT_FALSE(Report(played.out).empty()) << played.out;
  EXPECT_EQ(Report(replay.out), Report(played.out)) << replay.out;
  const std::string replayLog = support::ReadTextFile(replayed.At("twindle.log"));
  EXPECT_EQ(replayLog.find("Autoplay: the bot plays"), std::string::npos) << replayLog;
  EXPECT_NE(replayLog.find("Game Status changed to <color=blue>LevelStarted</color>"),
            std::string::npos)
      << replayLog;
}

// Enabled once the selection controller lands: until then taps on halves do nothing and no level
// ends.
TEST(TwindleAutoplayTest, PlaysTenLevelsAndTheSaveKeepsTheLevelAndTheCoins) {
  support::TempDataFolder data;
  const auto result = support::RunProcess({TWINDLE_EXECUTABLE, "--autoplay", "10", "--headless",
                                           "--seed", "7", "--data-dir", data.Path().string()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 10u) << result.out;
  int level = 1;
  std::int64_t coins = 0;
  for (const std::string& line : lines) {
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(line, parts, kLevelLine)) << line;
    EXPECT_EQ(std::stoi(parts[1].str()), level) << line;
    if (parts[2].str() == "completed") ++level;
    coins += std::stoll(parts[3].str());
  }
  const std::string log = support::ReadTextFile(data.At("twindle.log"));
  std::smatch start;
  ASSERT_TRUE(
      std::regex_search(log, start, std::regex("Wallet: <color=yellow>Coin</color> ([0-9]+)")))
      << log;
  const std::optional<Json> save = SaveIn(data);
  ASSERT_TRUE(save.has_value());
  EXPECT_EQ((*save)["LevelSave"]["Level"].get<int>(), level);
  EXPECT_EQ(CoinsIn(*save), static_cast<double>(std::stoll(start[1].str()) + coins));
}

// Enabled once the selection controller lands (see above).
TEST(TwindleAutoplayTest, TheSameSeedPrintsTheSameLines) {
  std::vector<std::string> runs;
  for (int run = 0; run < 2; ++run) {
    support::TempDataFolder data;
    const auto result =
        support::RunProcess({TWINDLE_EXECUTABLE, "--autoplay", "5", "--mistakes", "0.4",
                             "--headless", "--seed", "7", "--data-dir", data.Path().string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    runs.push_back(result.out);
  }
  EXPECT_EQ(Lines(runs[0]).size(), 5u) << runs[0];
  EXPECT_EQ(runs[0], runs[1]);
}

// Enabled once the selection controller lands (see above). The replay has no bot: the recorded
// taps alone bring the same levels and the same state at the end of each.
TEST(TwindleAutoplayTest, ARecordedRunReplaysToTheSameLevelsAndHashes) {
  support::TempDataFolder recorded;
  const std::string log = recorded.At("autoplay.input").string();
  const auto played = support::RunProcess(
      {TWINDLE_EXECUTABLE, "--autoplay", "4", "--mistakes", "0.3", "--headless", "--seed", "7",
       "--state-hash", "--record-input", log, "--data-dir", recorded.Path().string()});
  EXPECT_EQ(played.exitCode, 0) << played.err;
  support::TempDataFolder replayed;
  const auto replay = support::RunProcess({TWINDLE_EXECUTABLE, "--replay-input", log,
                                           "--state-hash", "--data-dir", replayed.Path().string()});
  EXPECT_EQ(replay.exitCode, 0) << replay.err;
  const std::vector<std::string> report = Report(played.out);
  // Four levels, each with its hash, and the final hash.
  ASSERT_EQ(report.size(), 9u) << played.out;
  EXPECT_EQ(Report(replay.out), report) << replay.out;
}

}  // namespace
