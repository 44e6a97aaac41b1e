/*
 * Exercises the process-wide logger from call to output: what attached sinks receive, what lands
 * in the file, what reaches stderr, and what a failed configuration leaves behind. The LogTest
 * cases write through the free functions in engine::log, then compare whole lines taken from a
 * LogCapture or read back from the file. The configuration is shared by the whole process, so a
 * test sets up the file before it logs to it, and the fixture puts the test configuration back
 * afterwards. The remaining tests check level names, console formatting, the colour decision and
 * LogCapture itself, which the other tests lean on.
 */
#include "engine/log/log.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/log_console_format.h"
#include "support/log_capture.h"
#include "support/temp_data_folder.h"
#include "support/text_file.h"

namespace {

using engine::LogLevel;
using support::LogCapture;
using support::LogLine;
namespace log = engine::log;

// The file's lines with each leading "2026-12-23 06:10:09.123" replaced by "T", so the rest
// can be compared exactly. Lines of a multi-line message carry no timestamp.
std::vector<std::string> LinesWithoutTimestamps(const std::filesystem::path& path) {
  // Anchored at the line start, so a date inside a message is left alone. It is static because
  // building a regex is slow and this helper runs many times.
  static const std::regex kTimestamp(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} )");
  std::vector<std::string> lines;
  std::istringstream stream(support::ReadTextFile(path));
  for (std::string line; std::getline(stream, line);) {
    // The pattern also takes the space after the time, so the replacement puts one back:
    // "2026-12-23 06:10:09.123 [info] one" becomes "T [info] one". A line with no timestamp passes
    // through unchanged.
    lines.push_back(
        std::regex_replace(line, kTimestamp, "T ", std::regex_constants::format_first_only));
  }
  return lines;
}

class LogTest : public testing::Test {
 protected:
  // TearDown runs before the fixture's members are destroyed, so the logger gets its test
  // configuration back while the temporary folder still exists.
  void TearDown() override { log::Configure(support::TestLogConfig()); }

  [[nodiscard]] std::filesystem::path LogPath() const { return folder.Path() / "twindle.log"; }

  // The console is off, so these tests add nothing to stderr. Calling this twice in one test is
  // allowed; FileIsAppendedTo uses that to open the same path again.
  void UseLogFile() { log::Configure({.console = false, .filePath = LogPath()}); }

  support::TempDataFolder folder;
};

// Counts deliveries and ignores their content. The counter is atomic because a sink may be written
// to from whichever thread logs.
class CountingSink final : public engine::ILogSink {
 public:
  void Write(LogLevel, std::string_view) override { ++count; }
  std::atomic<int> count = 0;
};

TEST_F(LogTest, AttachedSinkSeesExactTextWithTags) {
  // The capture must exist before the first log call, since it sees only lines logged while it is
  // alive.
  const LogCapture capture;
  log::Warning("<color=red>{}</color> moves left", 3);
  log::Info("List<int> stays");
  log::Error("first\nsecond");
  const std::vector<LogLine> expected = {
      {LogLevel::Warning, "<color=red>3</color> moves left"},
      {LogLevel::Info, "List<int> stays"},
      {LogLevel::Error, "first\nsecond"},
  };
  EXPECT_EQ(capture.Lines(), expected);
}

TEST_F(LogTest, FileGetsTimestampLevelAndTagsAsWritten) {
  UseLogFile();
  log::Info("<color=blue>{}</color> loaded", "Level 3");
  log::Warning("<b>low</b> memory");
  log::Error("first\nsecond");
  log::Flush();
  // The two-line error is a single record, so the timestamp and level stand only before "first",
  // and "second" is a bare line of its own.
  const std::vector<std::string> expected = {
      "T [info] <color=blue>Level 3</color> loaded",
      "T [warning] <b>low</b> memory",
      "T [error] first",
      "second",
  };
  EXPECT_EQ(LinesWithoutTimestamps(LogPath()), expected);
}

TEST_F(LogTest, FileIsAppendedTo) {
  support::WriteTextFile(LogPath(), "from last run\n");
  UseLogFile();
  log::Info("one");
  // Configuring the same path again must not truncate it. The first call meets a file left by
  // someone else, the second a file the logger itself has been writing.
  UseLogFile();
  log::Info("two");
  log::Flush();
  const std::vector<std::string> expected = {"from last run", "T [info] one", "T [info] two"};
  EXPECT_EQ(LinesWithoutTimestamps(LogPath()), expected);
}

TEST_F(LogTest, WarningsAndErrorsReachTheFileWithoutFlush) {
  UseLogFile();
  log::Info("before");
  log::Warning("careful");
  // The file is read with no Flush before it, and the info line logged ahead of the warning must
  // be there too, in order.
  EXPECT_EQ(LinesWithoutTimestamps(LogPath()),
            (std::vector<std::string>{"T [info] before", "T [warning] careful"}));
  log::Error("broken");
  EXPECT_EQ(LinesWithoutTimestamps(LogPath()).back(), "T [error] broken");
}

// What a kill -9 or an abort leaves: the file as it is, with no flush and no shutdown.
TEST_F(LogTest, InfoLinesReachTheFileWithoutFlush) {
  UseLogFile();
  log::Info("Twindle starting: seed <color=yellow>{}</color>", 7);
  EXPECT_EQ(LinesWithoutTimestamps(LogPath()),
            std::vector<std::string>{"T [info] Twindle starting: seed <color=yellow>7</color>"});
  log::Info("second");
  EXPECT_EQ(LinesWithoutTimestamps(LogPath()).back(), "T [info] second");
}

// Debug lines are for the file and the sinks that read the log, not for the terminal.
TEST_F(LogTest, DebugLinesReachTheFileAndTheSinksButNotTheConsole) {
  LogCapture capture;
  // Colours are set to Never so that the expected console text holds whether or not stderr is a
  // terminal.
  log::Configure(
      {.console = true, .consoleColours = engine::ConsoleColours::Never, .filePath = LogPath()});
  testing::internal::CaptureStderr();
  log::Debug("tap {}", 1);
  log::Info("shown");
  const std::string console = testing::internal::GetCapturedStderr();
  // The whole of stderr is compared, so a debug line that slipped through would make this fail.
  EXPECT_EQ(console, "[info] shown\n");
  EXPECT_EQ(LinesWithoutTimestamps(LogPath()),
            (std::vector<std::string>{"T [debug] tap 1", "T [info] shown"}));
  EXPECT_TRUE(capture.Contains(LogLevel::Debug, "tap 1"));
}

TEST_F(LogTest, UnopenableFileThrowsAndKeepsThePreviousSetup) {
  // An ordinary file, used below as if it were a folder. The next line makes the reverse: a folder
  // where the log file should be.
  support::WriteTextFile(folder.Path() / "plain", "");
  std::filesystem::create_directory(folder.Path() / "folder");
  struct Case {
    std::filesystem::path path;
    std::string reason;
  };
  // The reasons are the system's texts for ENOTDIR, EISDIR and ENOENT as Linux words them. The
  // last case also shows that a missing parent folder is an error and is not created.
  const Case cases[] = {
      {folder.Path() / "plain" / "twindle.log", "Not a directory"},
      {folder.Path() / "folder", "Is a directory"},
      {folder.Path() / "missing" / "twindle.log", "No such file or directory"},
  };
  // A working file has to be in place first, because the last check is that three failed calls
  // leave it in use.
  UseLogFile();
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.path);
    try {
      log::Configure({.console = false, .filePath = entry.path});
      // ADD_FAILURE records the failure and carries on, so the remaining paths are still tried;
      // FAIL would leave the test here.
      ADD_FAILURE() << "Configure did not throw";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()),
                "Cannot open log file " + entry.path.string() + ": " + entry.reason);
    }
  }
  log::Warning("still here");
  EXPECT_EQ(LinesWithoutTimestamps(LogPath()), std::vector<std::string>{"T [warning] still here"});
}

TEST_F(LogTest, ConfigureKeepsAttachedSinks) {
  const LogCapture capture;
  UseLogFile();
  log::Configure({.console = false});
  log::Info("after");
  EXPECT_TRUE(capture.Contains(LogLevel::Info, "after"));
}

TEST_F(LogTest, DetachStopsDelivery) {
  const auto sink = std::make_shared<CountingSink>();
  log::Attach(sink);
  // Attached twice on purpose: the final count of 1 shows that the second call adds no second
  // delivery, and that one Detach is enough to end them.
  log::Attach(sink);
  log::Info("seen once");
  log::Detach(sink);
  log::Info("not seen");
  EXPECT_EQ(sink->count, 1);
}

TEST_F(LogTest, RecordsFromManyThreadsArriveWhole) {
  constexpr int kThreads = 4;
  constexpr int kRecords = 1000;
  // Long enough that a torn write would show.
  const std::string padding(200, 'x');
  // Builds the expected text without the logger's own formatting, so the two can be compared
  // independently.
  const auto text = [&padding](int thread, int record) {
    return "thread " + std::to_string(thread) + " record " + std::to_string(record) + " " + padding;
  };
  UseLogFile();
  const LogCapture capture;
  {
    // A jthread joins when destroyed, so the end of this block waits for every writer. The reads
    // below depend on that, and so does `padding`, which the threads use by reference.
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
      threads.emplace_back([thread, &padding] {
        for (int record = 0; record < kRecords; ++record) {
          log::Info("thread {} record {} {}", thread, record, padding);
        }
      });
    }
  }
  log::Flush();

  const std::vector<std::string> captured = capture.Texts(LogLevel::Info);
  ASSERT_EQ(captured.size(), std::size_t{kThreads * kRecords});
  std::vector<std::string> expectedFileLines;
  for (int thread = 0; thread < kThreads; ++thread) {
    // The trailing space keeps the prefixes distinct: "thread 1 " would not match a line of thread
    // 10.
    const std::string prefix = "thread " + std::to_string(thread) + " ";
    std::vector<std::string> fromThread;
    // copy_if keeps the order of arrival, so the comparison below proves that each thread's
    // records arrive in the order it logged them, whatever the mix between threads.
    std::copy_if(captured.begin(), captured.end(), std::back_inserter(fromThread),
                 [&prefix](const std::string& line) { return line.starts_with(prefix); });
    std::vector<std::string> expected;
    for (int record = 0; record < kRecords; ++record) {
      expected.push_back(text(thread, record));
      expectedFileLines.push_back("T [info] " + text(thread, record));
    }
    EXPECT_EQ(fromThread, expected) << "thread " << thread;
  }
  std::vector<std::string> fileLines = LinesWithoutTimestamps(LogPath());
  // How the threads interleave is not fixed, so both lists are sorted. This checks that every line
  // is present once and whole; order within a thread is checked on the capture above.
  std::sort(fileLines.begin(), fileLines.end());
  std::sort(expectedFileLines.begin(), expectedFileLines.end());
  EXPECT_EQ(fileLines, expectedFileLines);
}

TEST_F(LogTest, FileRotatesAtFiveMebibytesKeepingThreeOldFiles) {
  constexpr std::uintmax_t kLimit = 5 * 1024 * 1024;
  UseLogFile();
  const std::string record(1000, 'r');
  // Timestamp and space, "[info] ", the record, the line end.
  constexpr std::uintmax_t lineSize = 24 + 7 + 1000 + 1;
  // A little over four files' worth, so the oldest has been dropped once.
  constexpr std::uintmax_t records = kLimit * 4 / lineSize + 100;
  for (std::uintmax_t index = 0; index < records; ++index)
    log::Info("{}", record);
  log::Flush();

  for (const char* name : {"twindle.log", "twindle.1.log", "twindle.2.log", "twindle.3.log"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(std::filesystem::exists(folder.Path() / name));
    EXPECT_LE(std::filesystem::file_size(folder.Path() / name), kLimit);
  }
  // A full file holds 5080 * 1032 = 5242560 bytes, above the bound of 5240816, so a file rotated
  // well before the limit would fail here.
  EXPECT_GT(std::filesystem::file_size(folder.Path() / "twindle.3.log"), kLimit - 2 * lineSize);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "twindle.4.log"));
}

TEST(LogLevelName, NamesEachLevel) {
  EXPECT_EQ(engine::LogLevelName(LogLevel::Debug), "debug");
  EXPECT_EQ(engine::LogLevelName(LogLevel::Info), "info");
  EXPECT_EQ(engine::LogLevelName(LogLevel::Warning), "warning");
  EXPECT_EQ(engine::LogLevelName(LogLevel::Error), "error");
}

// Without colours the known tags are removed; with them they become escapes, and the level word is
// coloured for warnings and errors but not for info. "List<int>" is not a tag and stays in the
// line.
TEST(LogConsoleFormat, FormatsLevelAndMessage) {
  struct Case {
    LogLevel level;
    std::string_view message;
    bool colours;
    std::string_view line;
  };
  const Case cases[] = {
      {LogLevel::Info, "<color=red>hot</color> now", false, "[info] hot now"},
      {LogLevel::Warning, "<b>low</b>", false, "[warning] low"},
      {LogLevel::Error, "List<int>", false, "[error] List<int>"},
      {LogLevel::Info, "first\nsecond", false, "[info] first\nsecond"},
      {LogLevel::Info, "<color=red>hot</color> now", true,
       "[info] \x1b[38;2;255;0;0mhot\x1b[0m now"},
      {LogLevel::Warning, "<b>low</b>", true, "[\x1b[33mwarning\x1b[0m] \x1b[1mlow\x1b[0m"},
      {LogLevel::Error, "plain", true, "[\x1b[31merror\x1b[0m] plain"},
  };
  for (const Case& entry : cases) {
    // PrintToString shows escape bytes as readable text, so the trace of a failing case cannot
    // colour the terminal.
    SCOPED_TRACE(testing::PrintToString(entry.line));
    EXPECT_EQ(engine::FormatConsoleLine(entry.level, entry.message, entry.colours), entry.line);
  }
}

TEST(LogConsoleColours, AutoNeedsATerminalAndNoNoColor) {
  using engine::ConsoleColours;
  struct Case {
    ConsoleColours setting;
    bool terminal;
    bool noColour;
    bool on;
  };
  // The terminal and NO_COLOR count only under Auto, which needs the first and yields to the
  // second. Always holds with neither in its favour, and Never holds even on a terminal.
  const Case cases[] = {
      {ConsoleColours::Auto, true, false, true},   {ConsoleColours::Auto, false, false, false},
      {ConsoleColours::Auto, true, true, false},   {ConsoleColours::Always, false, true, true},
      {ConsoleColours::Never, true, false, false},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(entry.setting) << " terminal "
                                    << entry.terminal << " NO_COLOR " << entry.noColour);
    EXPECT_EQ(engine::ConsoleColoursOn(entry.setting, entry.terminal, entry.noColour), entry.on);
  }
}

TEST(LogCapture, ContainsMatchesAWholeLineOfThatLevel) {
  const LogCapture capture;
  log::Warning("disk full");
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "disk full"));
  EXPECT_FALSE(capture.Contains(LogLevel::Error, "disk full"));
  // A part of the text is not a match, so tests that use Contains have to give the full message.
  EXPECT_FALSE(capture.Contains(LogLevel::Warning, "disk"));
}

TEST(LogCapture, TextsFiltersByLevelAndClearEmpties) {
  LogCapture capture;
  log::Info("a");
  log::Error("b");
  log::Info("c");
  EXPECT_EQ(capture.Texts(LogLevel::Info), (std::vector<std::string>{"a", "c"}));
  capture.Clear();
  EXPECT_TRUE(capture.Lines().empty());
}

TEST(LogCapture, SeesOnlyLinesWhileAlive) {
  log::Info("before");
  // Declared outside the block so the lines can still be checked once the capture is destroyed.
  std::vector<LogLine> lines;
  {
    const LogCapture capture;
    log::Info("during");
    lines = capture.Lines();
  }
  log::Info("after");
  EXPECT_EQ(lines, (std::vector<LogLine>{{LogLevel::Info, "during"}}));
}

TEST(LogCapture, PrintsLinesReadably) {
  // Quotes in the text are escaped, so a failure message shows where the text really ends.
  EXPECT_EQ(testing::PrintToString(LogLine{LogLevel::Warning, "say \"hi\""}),
            R"({warning, "say \"hi\""})");
}

}  // namespace
