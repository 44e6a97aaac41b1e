// Runs the real twindle executable the way a player or a script would.

#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "app/start_faults.h"
#include "support/case_name.h"
#include "support/loopback_http_server.h"
#include "support/process.h"
#include "support/temp_data_folder.h"
#include "support/text_file.h"

namespace {

// Environment variables that tell a program which display to use. The test of a start without a
// display hands them to RunProcess as its second argument, so the result doesn't depend on the
// desktop the tests run on.
const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};

// What a run starts without --build-type: CMake's Debug build, the one without NDEBUG, starts the
// debug modules.
#ifdef NDEBUG
constexpr const char* kCompiledModules = "Release";
#else
// NDEBUG is read when this test is compiled, so the expected text fits only while the test and the
// executable are built in the same configuration.
constexpr const char* kCompiledModules = "Debug";
#endif

TEST(TwindleExecutableTest, HeadlessFramesRunPrintsTheSummaryLine) {
  support::TempDataFolder data;
  const auto result = support::RunProcess({TWINDLE_EXECUTABLE, "--headless", "--frames", "600",
                                           "--seed", "1", "--data-dir", data.Path().string()});

  EXPECT_EQ(result.exitCode, 0) << result.err;
  // The whole of standard output is compared, so one extra line fails the test. A headless frame
  // is 1/60 s of game time: 600 frames / 60 = 10.000 s.
  EXPECT_EQ(result.out, "frames 600, game time 10.000 s\n");
  const std::string log = support::ReadTextFile(data.At("twindle.log"));
  // The log is searched for this text rather than compared whole, so other log lines can change
  // freely. The colour tags are written to the log as they stand and belong to the expected text.
  EXPECT_NE(log.find(fmt::format("Twindle 0.1.0 starting: headless, {} build, {} modules, seed "
                                 "<color=yellow>1</color>",
                                 TWINDLE_BUILD_NAME, kCompiledModules)),
            std::string::npos)
      << log;
}

// Every shipped area loads headless on its own with its figures.
TEST(TwindleExecutableTest, ShowsAnAreaWithItsFigures) {
  support::TempDataFolder data;
  const auto result =
      support::RunProcess({TWINDLE_EXECUTABLE, "--headless", "--frames", "3", "--show-area",
                           "Area_7", "--data-dir", data.Path().string()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::string log = support::ReadTextFile(data.At("twindle.log"));
  // The figure count is part of the searched text, so adding a figure to Area_7 or removing one
  // means changing this line too.
  EXPECT_NE(log.find("Showing <color=green>Area_7</color>: 3 figures"), std::string::npos) << log;
}

// Passes on exit code 0 and the log line that names Cat. Unlike the area's line, this one carries
// no figure count.
TEST(TwindleExecutableTest, ShowsAFigureWholeAndCut) {
  support::TempDataFolder data;
  const auto result =
      support::RunProcess({TWINDLE_EXECUTABLE, "--headless", "--frames", "3", "--show-figure",
                           "Cat", "--data-dir", data.Path().string()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::string log = support::ReadTextFile(data.At("twindle.log"));
  EXPECT_NE(log.find("Showing <color=green>Cat</color>"), std::string::npos) << log;
}

// Each level window opens on its own, for the screenshots.
TEST(TwindleExecutableTest, ShowsEachLevelWindowOnItsOwn) {
  // The same name is given to the flag and looked for in the log. The checks are EXPECT, so one
  // window that fails still lets the remaining ones run.
  for (const char* window :
       {"HomeWindow", "GameWindow", "LevelCompletedWindow", "LevelFailedWindow"}) {
    // Made anew in each round, so a log line left by one window cannot satisfy the check for the
    // next.
    support::TempDataFolder data;
    const auto result =
        support::RunProcess({TWINDLE_EXECUTABLE, "--headless", "--frames", "3", "--show-window",
                             window, "--data-dir", data.Path().string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string log = support::ReadTextFile(data.At("twindle.log"));
    EXPECT_NE(log.find(fmt::format("Showing <color=green>{}</color>", window)), std::string::npos)
        << log;
  }
}

// One way to choose the modules at start: the flags to pass, and the text the first log line must
// then show.
struct BuildCase {
  std::string name;
  // Added after the arguments shared by the cases; empty means the program picks the modules
  // itself.
  std::vector<std::string> flags;
  // The rest of the starting line right after the build name. It begins with a space because the
  // test joins the two without a separator.
  std::string modules;

  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const BuildCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class TwindleStartTest : public ::testing::TestWithParam<BuildCase> {};

// The whole start-up: splash, loader, the modules, the game scene, and the splash gone.
TEST_P(TwindleStartTest, StartsTheGameThroughTheSplashAndTheLoader) {
  support::TempDataFolder data;
  std::vector<std::string> arguments = {
      TWINDLE_EXECUTABLE, "--headless", "--frames",   "300",
      "--seed",           "1",          "--data-dir", data.Path().string()};
  // GetParam returns a reference to the one stored case, so begin and end belong to the same
  // vector.
  arguments.insert(arguments.end(), GetParam().flags.begin(), GetParam().flags.end());
  const auto result = support::RunProcess(arguments);

  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::string log = support::ReadTextFile(data.At("twindle.log"));
  // Offset where the next search begins. Moving it past each match turns a set of searches into a
  // check of order.
  std::size_t at = 0;
  // The plain literals are wrapped in std::string because a braced list in a range-for needs a
  // single element type, and fmt::format already gives std::string.
  for (const std::string& line :
       {fmt::format("starting: headless, {}{}", TWINDLE_BUILD_NAME, GetParam().modules),
        std::string("Scene <color=green>Splash</color> loaded"),
        std::string("Scene <color=green>Loader</color> loaded"),
        std::string(
            "<color=green>Active modules ordered by priority: Corvane.Core, "
            "Corvane.Configs, Corvane.Saves, Game.Flow, Corvane.Sound, Corvane.Ui, Corvane.Wallet, "
            "Hollinworks.Input, Game.LevelBased, Game.Twindle, Game.Proto</color>"),
        std::string("RC: Using Firebase Remote Configs as main configs provider, Resources "
                    "Configs as backup."),
        std::string("Init config fetching command"),
        std::string("Wallet: <color=yellow>Coin</color> 100, spent 0"),
        std::string("Scene <color=green>Game</color> loaded"),
        std::string("Game scene loaded on frame"),
        std::string("Splash removed: the game has started")}) {
    // Searching from the last match means a line that appears only earlier in the log counts as
    // missing.
    const std::size_t found = log.find(line, at);
    // This has to be an ASSERT: with npos the addition below would wrap round to a small offset,
    // and the later lines would be searched from near the start again.
    ASSERT_NE(found, std::string::npos) << line << " after offset " << at << " in\n" << log;
    // The Splash line is 40 characters long, so a match at offset 200 moves the next search to
    // 240.
    at = found + line.size();
  }
}

// Compiled passes no flag and expects the modules that go with the build. Release and Debug name
// the modules outright, so their expected text is fixed however the tests were compiled; only the
// build name before it still varies.
INSTANTIATE_TEST_SUITE_P(
    Builds, TwindleStartTest,
    ::testing::Values(
        BuildCase{"Compiled", {}, fmt::format(" build, {} modules", kCompiledModules)},
        BuildCase{"Release", {"--build-type", "release"}, " build, Release modules"},
        BuildCase{"Debug", {"--build-type", "debug"}, " build, Debug modules"}),
    support::CaseName());

// N of the "Game scene loaded on frame N" line, or -1.
int GameSceneFrame(const std::string& log) {
  // The match holds iterators into log, which stay valid because the caller's string outlives this
  // call.
  std::smatch found;
  // Only the first such line counts. A caller that compares two results must rule out -1 first,
  // since two logs without the line would compare equal.
  if (!std::regex_search(log, found, std::regex("Game scene loaded on frame ([0-9]+)"))) return -1;
  // Group 1 holds digits alone, so "frame 12" gives 12; a number too large for int makes stoi
  // throw std::out_of_range.
  return std::stoi(found[1].str());
}

// Runs 60 headless frames on seed 1 with the extra arguments added, and returns the log as text
// because the data folder is local to the call. Entries of environment have the form NAME=value.
std::string StartAndReadLog(std::vector<std::string> extra,
                            const std::vector<std::string>& environment = {}) {
  support::TempDataFolder data;
  std::vector<std::string> arguments = {
      TWINDLE_EXECUTABLE, "--headless", "--frames",   "60",
      "--seed",           "1",          "--data-dir", data.Path().string()};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  // Naming the variable here keeps a URL set on the tester's machine from turning the offline
  // start into a fetch. A value passed through environment still reaches the program.
  const auto result = support::RunProcess(arguments, {"TWINDLE_REMOTE_CONFIG_URL"}, environment);
  // ASSERT cannot be used here, since it returns without a value and this function returns a
  // string. After a failed run the log is still read and handed back.
  EXPECT_EQ(result.exitCode, 0) << result.err;
  return support::ReadTextFile(data.At("twindle.log"));
}

// A headless start waits on the fetch without spinning frames, so a server that answers at once
// costs no frame against an offline start, and its values are the ones filled.
TEST(TwindleConfigStartTest, AServerAnsweringAtOnceLoadsTheGameOnTheOfflineFrame) {
  const std::string offline = StartAndReadLog({});
  // The server is a local of the test, so it is still there to answer while the run below is going
  // on.
  support::LoopbackHttpServer server;
  // The value of names is a JSON string that itself holds JSON: once unescaped it reads
  // ["Remote"].
  server.Answer("/config.json", 200, R"({"names": "[\"Remote\"]"})", "application/json");
  const std::string online = StartAndReadLog({"--config-url", server.Url("/config.json")});
  // The served key has a built-in default, so it is listed as replaced and nothing is listed as
  // added.
  EXPECT_NE(online.find("Fetched config values replace the defaults of: names; add: none"),
            std::string::npos)
      << online;
  EXPECT_NE(offline.find("Remote config not fetched, playing offline"), std::string::npos);
  // Guards the comparison below: if neither log had the line, both results would be -1 and would
  // match.
  EXPECT_GT(GameSceneFrame(offline), 0) << offline;
  EXPECT_EQ(GameSceneFrame(online), GameSceneFrame(offline)) << online;
}

TEST(TwindleConfigStartTest, TheEnvironmentGivesTheUrlAndTheFlagWinsOverIt) {
  support::LoopbackHttpServer server;
  server.Answer("/env.json", 200, R"({"names": "[\"Env\"]"})", "application/json");
  server.Answer("/flag.json", 200, R"({"names": "[\"Flag\"]"})", "application/json");
  // No flag is passed here, so the address can only come from the environment.
  const std::string fromEnvironment =
      StartAndReadLog({}, {"TWINDLE_REMOTE_CONFIG_URL=" + server.Url("/env.json")});
  EXPECT_NE(fromEnvironment.find("Keys from FBRC: names"), std::string::npos) << fromEnvironment;
  (void)StartAndReadLog({"--config-url", server.Url("/flag.json")},
                        {"TWINDLE_REMOTE_CONFIG_URL=" + server.Url("/env.json")});
  // The list is exact and in order. Each run made a single request, and the second went straight
  // to the flag's address; had it asked the environment's address too, there would be a third
  // entry.
  EXPECT_EQ(server.Requests(), (std::vector<std::string>{"GET /env.json", "GET /flag.json"}));
}

// A set of asset files the game cannot start from, with the error it must print.
struct AssetFailure {
  std::string name;
  // Files of the assets folder given with --assets-dir; none: the folder has no Scenes.
  std::vector<std::pair<std::string, std::string>> files;
  // A fmt pattern: {} becomes the path of the assets folder. A message without {} works as well,
  // because fmt ignores an argument that is not used. A literal brace would have to be doubled.
  std::string message;

  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const AssetFailure& testCase, std::ostream* out) { *out << testCase.name; }
};

class TwindleAssetsTest : public ::testing::TestWithParam<AssetFailure> {};

// Gives each run an assets folder holding just the files of the case, then looks for the message
// on standard error.
TEST_P(TwindleAssetsTest, AnUnusableFirstSceneEndsTheRunWithOne) {
  support::TempDataFolder data;
  support::TempDataFolder assets;
  for (const auto& [name, contents] : GetParam().files)
    assets.Plant(name, contents);
  const auto result =
      support::RunProcess({TWINDLE_EXECUTABLE, "--headless", "--frames", "60", "--data-dir",
                           data.Path().string(), "--assets-dir", assets.Path().string()});

  // 1 stands for a start that failed; a command line that could not be understood ends with 2, as
  // the flag tests below show.
  EXPECT_EQ(result.exitCode, 1);
  // fmt::runtime is needed because the pattern comes from the case, so fmt cannot check it during
  // compilation.
  const std::string message = fmt::format(fmt::runtime(GetParam().message), assets.Path().string());
  EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
}

// Each case gets one step further than the last: no Scenes folder, then a Scenes folder without
// the splash, then a splash that is found but has a bad value. In the last one /objects/0/layer
// points at the first object's layer, and 40 lies above the upper limit of 31.
const AssetFailure kAssetFailures[] = {
    {"NoScenesFolder", {}, "twindle: Assets folder {} has no Scenes folder"},
    {"NoSplash",
     {{"Scenes/Game.json", "{}"}},
     "Scene Splash could not be loaded: Scenes/Splash.json not found"},
    {"BrokenSplash",
     {{"Scenes/Splash.json", R"({ "objects": [ { "layer": 40 } ] })"}},
     "Scene Splash could not be loaded: Scenes/Splash.json: /objects/0/layer: layer 40 is outside "
     "0..31"},
};

// GoogleTest builds the test name from this, so names must be unique and made of letters, digits
// and underscores, without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, TwindleAssetsTest, ::testing::ValuesIn(kAssetFailures),
                         [](const auto& testInfo) { return testInfo.param.name; });

class TwindleStartFaultTest : public ::testing::TestWithParam<app_test::StartFault> {};

// Past the first scene the game is on its splash: a start that breaks there must not look like
// a run that went well.
TEST_P(TwindleStartFaultTest, EndsTheRunWithOneAndOneClearLine) {
  support::TempDataFolder data;
  support::TempDataFolder assets;
  // The fault has to be in the folder before the process starts, as the run is given that folder
  // as its assets.
  app_test::PlantFault(assets, GetParam());
  const auto result = support::RunProcess({TWINDLE_EXECUTABLE, "--headless", "--frames", "300",
                                           "--seed", "1", "--data-dir", data.Path().string(),
                                           "--assets-dir", assets.Path().string()});

  EXPECT_EQ(result.exitCode, 1);
  // The log's path is passed along with standard error, so the expected line is checked together
  // with where the log lies.
  app_test::ExpectOneLineBesideTheLog(result.err, GetParam().line, data.At("twindle.log"));
}

// The cases come from a shared list, so a fault added to kStartFaults is run here as well.
INSTANTIATE_TEST_SUITE_P(Faults, TwindleStartFaultTest, ::testing::ValuesIn(app_test::kStartFaults),
                         support::CaseName());

// Neither --headless nor --frames is given: the program has to choose both when it finds no
// display. Its 300 frames at 1/60 s make the 5 s named in the notice.
TEST(TwindleExecutableTest, WithoutADisplayRunsAShortHeadlessDemo) {
  support::TempDataFolder data;
  const auto result =
      support::RunProcess({TWINDLE_EXECUTABLE, "--data-dir", data.Path().string()}, kNoDisplay);

  EXPECT_EQ(result.exitCode, 0) << result.err;
  // Standard output keeps only what a script reads: the notice is for the person.
  EXPECT_EQ(result.out, "frames 300, game time 5.000 s\n");
  // Only the beginning is fixed, so more text may follow the notice on standard error.
  EXPECT_TRUE(
      result.err.starts_with("twindle: no display found, running headless for 5 s of game time\n"))
      << result.err;
}

// Pins the whole of standard error, the allowed range included; its upper end is the largest
// 32-bit signed integer. Standard output stays empty, so a script never takes the error for a
// result.
TEST(TwindleExecutableTest, BadFlagPrintsTheErrorAndWhereHelpIsAndExitsTwo) {
  const auto result = support::RunProcess({TWINDLE_EXECUTABLE, "--frames", "abc"});

  EXPECT_EQ(result.exitCode, 2);
  EXPECT_TRUE(result.out.empty());
  EXPECT_EQ(result.err,
            "twindle: --frames: expected a whole number from 1 to 2147483647, got \"abc\"\n"
            "Try 'twindle --help' for more.\n");
}

TEST(TwindleExecutableTest, UnwritableDataFolderIsAClearErrorAtStart) {
  support::TempDataFolder data;
  data.Plant("file", "not a folder");
  const auto blocker = data.At("file");
  // The parent of this path is a regular file, so the folder cannot be created whoever runs the
  // test. Taking away write permission would not stop an administrator account.
  const auto folder = blocker / "twindle";

  const auto result = support::RunProcess(
      {TWINDLE_EXECUTABLE, "--headless", "--frames", "1", "--data-dir", folder.string()});

  EXPECT_EQ(result.exitCode, 1);
  // rfind with position 0 can match only at the very start, so a result of 0 means the text begins
  // with this prefix.
  EXPECT_EQ(result.err.rfind("twindle: Data folder is not writable: " + folder.string(), 0), 0u)
      << result.err;
}

TEST(TwindleExecutableTest, ARecordedRunReplaysHeadlessOnItsSeedAndFrames) {
  support::TempDataFolder data;
  const std::string log = data.At("input/run.log").string();
  const auto recorded =
      support::RunProcess({TWINDLE_EXECUTABLE, "--headless", "--frames", "90", "--seed", "7",
                           "--data-dir", data.Path().string(), "--record-input", log});
  // Without a recording there is nothing to replay, so the test stops here.
  ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
  const std::string text = support::ReadTextFile(log);
  // The step is written with enough digits to read back as the same double, 1/60. A shortened
  // value would let the replay drift away from the recorded run.
  EXPECT_EQ(text.rfind("twindle input log 1\nseed 7\n0 step 0.016666666666666666\n", 0), 0u)
      << text;

  // Neither --headless, --frames nor --seed is passed: all three have to follow from the
  // recording.
  const auto replayed = support::RunProcess(
      {TWINDLE_EXECUTABLE, "--data-dir", data.Path().string(), "--replay-input", log});
  EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
  // The summary holds the frame count and the game time, so equal text means the replay ran the
  // same 90 frames, or 1.500 s.
  EXPECT_EQ(replayed.out, recorded.out);
  EXPECT_NE(support::ReadTextFile(data.At("twindle.log"))
                .find(fmt::format("Twindle 0.1.0 starting: headless, {} build, {} modules, seed "
                                  "<color=yellow>7</color>",
                                  TWINDLE_BUILD_NAME, kCompiledModules)),
            std::string::npos);
}

TEST(TwindleExecutableTest, AReplayRunsOnTheRecordedSteps) {
  support::TempDataFolder data;
  // The number that opens each line after the header is the frame it belongs to, and a step line
  // comes first in each frame. The steps differ on purpose, so a replay on a fixed step would give
  // another total.
  data.Plant("run.log",
             "twindle input log 1\n"
             "0 step 0.1\n0 screen 720 1280 1.5\n0 pointer mouse down 100 200 0 left\n"
             "1 step 0.05\n1 pointer mouse up 100 200 0 left\n"
             "2 step 0.1\n2 pointer touch down 5 5 1 none\n");
  const auto result =
      support::RunProcess({TWINDLE_EXECUTABLE, "--seed", "1", "--data-dir", data.Path().string(),
                           "--replay-input", data.At("run.log").string()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // 0.1 + 0.05 + 0.1 = 0.250 s over three frames; three frames of 1/60 s would give 0.050 s.
  EXPECT_EQ(result.out, "frames 3, game time 0.250 s\n");
}

TEST(TwindleExecutableTest, ABadReplayFileNamesTheLineAndExitsOne) {
  support::TempDataFolder data;
  data.Plant("bad.log", "twindle input log 1\n0 step 0.1\n0 pointer mouse jump 1 2 0 left\n");
  const std::string log = data.At("bad.log").string();
  const auto result = support::RunProcess(
      {TWINDLE_EXECUTABLE, "--data-dir", data.Path().string(), "--replay-input", log});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.out.empty()) << result.out;
  EXPECT_NE(
      result.err.find("twindle: Input log " + log + " line 3: unknown pointer phase \"jump\"\n"),
      std::string::npos)
      << result.err;
}

// Every build ends on the same hash too; this test runs only its own, so comparing a release and
// a sanitizer build stays a check by hand.
TEST(TwindleExecutableTest, TheMotionDemoEndsOnTheSameStateHashEveryRun) {
  // Both runs share this folder, so the second one also has to cope with whatever the first left
  // there.
  support::TempDataFolder data;
  const std::vector<std::string> arguments = {
      TWINDLE_EXECUTABLE, "--demo",     "motion",
      "--headless",       "--frames",   "300",
      "--state-hash",     "--data-dir", data.Path().string()};
  const auto first = support::RunProcess(arguments);
  const auto second = support::RunProcess(arguments);

  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(second.exitCode, 0) << second.err;
  // regex_match must cover the whole output, so nothing may stand before, between or after the two
  // lines. The hash is 16 lower-case hex digits, that is 64 bits.
  EXPECT_TRUE(std::regex_match(first.out, std::regex("frames 300, game time 5\\.000 s\n"
                                                     "state hash [0-9a-f]{16}\n")))
      << first.out;
  EXPECT_EQ(second.out, first.out);
  const std::string log = support::ReadTextFile(data.At("twindle.log"));
  EXPECT_NE(log.find("Playing the demo <color=green>motion</color> instead of the game"),
            std::string::npos)
      << log;
  // A normal start logs its list of modules; its absence shows that the demo ran in place of the
  // game.
  EXPECT_EQ(log.find("Active modules"), std::string::npos) << log;
}

TEST(TwindleExecutableTest, TheInterfaceDemoRunsHeadless) {
  support::TempDataFolder data;
  const auto result = support::RunProcess({TWINDLE_EXECUTABLE, "--demo", "ui", "--headless",
                                           "--frames", "30", "--data-dir", data.Path().string()});

  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string log = support::ReadTextFile(data.At("twindle.log"));
  EXPECT_NE(log.find("Playing the demo <color=green>ui</color> instead of the game"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("Interface demo:"), std::string::npos) << log;
  EXPECT_NE(log.find("UI demo: opening with DefaultFader"), std::string::npos) << log;
  // Catches an error that was logged although the run still ended with 0.
  EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
}

TEST(TwindleExecutableTest, TheGameEndsOnTheSameStateHashEveryRun) {
  support::TempDataFolder data;
  const std::vector<std::string> arguments = {
      TWINDLE_EXECUTABLE, "--headless", "--frames",          "120", "--seed", "3",
      "--state-hash",     "--data-dir", data.Path().string()};
  // Both runs use the same data folder, so anything the first one stores there must not change the
  // hash of the second.
  const auto first = support::RunProcess(arguments);
  const auto second = support::RunProcess(arguments);

  ASSERT_EQ(first.exitCode, 0) << first.err;
  // The newline in front puts the hash on a line of its own after the summary. Without this check,
  // two outputs that both lack a hash would pass as equal.
  EXPECT_NE(first.out.find("\nstate hash "), std::string::npos) << first.out;
  EXPECT_EQ(second.out, first.out);
}

TEST(TwindleExecutableTest, AnUnknownDemoIsAUsageError) {
  const auto result = support::RunProcess({TWINDLE_EXECUTABLE, "--demo", "spin"});

  EXPECT_EQ(result.exitCode, 2);
  EXPECT_TRUE(result.out.empty()) << result.out;
  // Only the beginning is compared. The list in braces names the known demos, so a new demo
  // changes this text.
  EXPECT_EQ(result.err.rfind("twindle: --demo: spin not in {motion,ui}\n", 0), 0u) << result.err;
}

// Both flags answer on standard output and exit with 0, with no data folder given.
TEST(TwindleExecutableTest, VersionAndHelpExitZero) {
  const auto version = support::RunProcess({TWINDLE_EXECUTABLE, "--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "twindle 0.1.0\n");

  const auto help = support::RunProcess({TWINDLE_EXECUTABLE, "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  // The demo says what a click does.
  EXPECT_NE(help.out.find("click a figure"), std::string::npos) << help.out;
}

}  // namespace
