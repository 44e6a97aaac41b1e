/*
 * Runs real programs through SpawnedProcess and checks exit codes, exit callbacks, what the child
 * inherits, start failures and ownership of the child. Most tests start a short shell command or a
 * long sleep, then wait with a bound and compare the code. A callback may run on the calling
 * thread or on another one, so tests that expect the latter pass results back through a promise.
 * Output is read from a file in a temporary folder once the child has ended.
 */
#include "engine/os/spawned_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/case_name.h"
#include "support/temp_data_folder.h"
#include "support/text_file.h"

namespace {

using namespace std::chrono_literals;

// Bounds every wait in this file, so a fault fails a test instead of hanging it.
constexpr auto kProcessPatience = 10s;
// Death by a signal is reported as 128 plus the signal number, as shells do: SIGKILL is 9, so this
// is 137.
constexpr int kKilled = 128 + SIGKILL;

// Sleeps longer than kProcessPatience, so a wait that sees it end in time proves it was killed and
// did not simply finish.
const std::vector<std::string> kSleeper = {"sleep", "30"};

struct ExitCase {
  const char* name;
  std::vector<std::string> argv;
  int exitCode;
};

class SpawnedProcessExitTest : public testing::TestWithParam<ExitCase> {};

TEST_P(SpawnedProcessExitTest, ReportsTheExitCode) {
  engine::SpawnedProcess process = engine::SpawnedProcess::Start(GetParam().argv);

  EXPECT_EQ(process.WaitFor(kProcessPatience), GetParam().exitCode);
  EXPECT_TRUE(process.HasExited());
  EXPECT_EQ(process.ExitCode(), GetParam().exitCode);
}

// "false" has no slash and so must be looked up on PATH. In the last case the shell sends SIGTERM,
// number 15, to itself, which must come back as 143.
const ExitCase kExitCases[] = {
    {"True", {"/bin/true"}, 0},
    {"FoundOnPath", {"false"}, 1},
    {"ExitStatus", {"/bin/sh", "-c", "exit 3"}, 3},
    {"Signal", {"/bin/sh", "-c", "kill -TERM $$"}, 128 + SIGTERM},
};

INSTANTIATE_TEST_SUITE_P(Programs, SpawnedProcessExitTest, testing::ValuesIn(kExitCases),
                         support::CaseName());

TEST(SpawnedProcessTest, StillRunningHasNoExitCode) {
  engine::SpawnedProcess process = engine::SpawnedProcess::Start(kSleeper);

  // A wait that runs out gives nullopt and leaves the child running; the sleeper is then ended by
  // the destructor of process.
  EXPECT_EQ(process.WaitFor(1ms), std::nullopt);
  EXPECT_FALSE(process.HasExited());
  EXPECT_EQ(process.ExitCode(), std::nullopt);
  EXPECT_GT(process.Pid(), 0);
}

TEST(SpawnedProcessTest, OnExitAfterTheExitRunsAtOnceOnTheCallingThread) {
  engine::SpawnedProcess process = engine::SpawnedProcess::Start({{"/bin/sh", "-c", "exit 4"}});
  // Waiting first makes certain that the callback below is registered after the exit.
  ASSERT_EQ(process.WaitFor(kProcessPatience), 4);

  std::optional<int> seen;
  std::thread::id thread;
  process.OnExit([&](int exitCode) {
    seen = exitCode;
    thread = std::this_thread::get_id();
  });

  // Plain locals are enough here: the callback has to be done by the time OnExit returns, so seen
  // is read straight away without any wait.
  EXPECT_EQ(seen, 4);
  EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST(SpawnedProcessTest, OnExitBeforeTheExitRunsOnceOnTheReaper) {
  engine::SpawnedProcess process = engine::SpawnedProcess::Start(kSleeper);
  std::promise<std::thread::id> thread;
  std::vector<int> seen;
  process.OnExit([&](int exitCode) {
    // The code is stored before the promise is set, so the test thread can read seen without a
    // lock once the future is ready. A second call would add a second element and break the
    // comparison at the end.
    seen.push_back(exitCode);
    thread.set_value(std::this_thread::get_id());
  });

  // The callback is in place before the kill, and the sleeper does not end by itself this early,
  // so this is the path where registration comes before the exit.
  process.Kill();

  auto ran = thread.get_future();
  ASSERT_EQ(ran.wait_for(kProcessPatience), std::future_status::ready);
  EXPECT_NE(ran.get(), std::this_thread::get_id());
  EXPECT_EQ(process.WaitFor(kProcessPatience), kKilled);
  EXPECT_EQ(seen, std::vector<int>{kKilled});
}

TEST(SpawnedProcessTest, ArgumentsReachTheChildUnchanged) {
  const support::TempDataFolder folder;
  engine::ProcessOptions options;
  options.output = folder.At("out.txt");
  // printf repeats its format for each remaining argument, so every one is shown in its own
  // brackets, the empty one as []. A shell in between would split at the spaces, expand $(id) and
  // treat the semicolon and the pipe as syntax.
  const std::vector<std::string> argv = {
      "printf", "[%s]", "two words; touch hacked", "$(id)", "'quoted' \"twice\"", "", "|&>"};

  engine::SpawnedProcess process = engine::SpawnedProcess::Start(argv, options);

  ASSERT_EQ(process.WaitFor(kProcessPatience), 0);
  EXPECT_EQ(support::ReadTextFile(folder.At("out.txt")),
            "[two words; touch hacked][$(id)]['quoted' \"twice\"][][|&>]");
  EXPECT_FALSE(std::filesystem::exists(folder.At("hacked")));
}

TEST(SpawnedProcessTest, EnvironmentCanBeTrimmedAndSet) {
  const support::TempDataFolder folder;
  engine::ProcessOptions options;
  options.output = folder.At("out.txt");
  // In the script below, ${HOME-none} prints "none" when HOME is unset but nothing when it is set
  // and empty, so the test tells removal from blanking.
  options.unsetEnvironment = {"HOME"};
  // PATH is normally inherited as well, so this entry also checks that a set value replaces the
  // old one.
  options.setEnvironment = {"TWINDLE_PROBE=set", "PATH=/usr/bin:/bin"};

  engine::SpawnedProcess process = engine::SpawnedProcess::Start(
      {{"/bin/sh", "-c", "printf '%s:%s:%s' \"$TWINDLE_PROBE\" \"${HOME-none}\" \"$PATH\""}},
      options);

  ASSERT_EQ(process.WaitFor(kProcessPatience), 0);
  EXPECT_EQ(support::ReadTextFile(folder.At("out.txt")), "set:none:/usr/bin:/bin");
}

// A socket or file of the game must not stay open in a program it starts.
TEST(SpawnedProcessTest, ChildGetsOnlyTheStandardDescriptors) {
  int pipeEnds[2] = {-1, -1};
  // Plain pipe() does not mark its ends close-on-exec, so an ordinary fork and exec would pass
  // them on to the child.
  ASSERT_EQ(::pipe(pipeEnds), 0);
  // The shell test exits with 0 if the descriptor exists in the child and with 1 if not, hence the
  // expected 1 below.
  const std::string probe = "[ -e /proc/self/fd/" + std::to_string(pipeEnds[1]) + " ]";

  engine::SpawnedProcess process = engine::SpawnedProcess::Start({{"/bin/sh", "-c", probe}});
  // The ends stay open in this process until the child is done; closed earlier, they could be
  // absent from the child for the wrong reason.
  const std::optional<int> exitCode = process.WaitFor(kProcessPatience);
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);

  EXPECT_EQ(exitCode, 1);
}

// An ignored signal survives exec; the child must get default handling anyway.
TEST(SpawnedProcessTest, ChildGetsDefaultSignalHandling) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  // The old action is kept and put back before the final check, so that later tests in this
  // process don't run with SIGUSR1 ignored.
  ASSERT_EQ(::sigaction(SIGUSR1, &ignore, &previous), 0);

  // If the child inherited the ignored signal, the kill would do nothing and the shell would exit
  // with 0.
  engine::SpawnedProcess process =
      engine::SpawnedProcess::Start({{"/bin/sh", "-c", "kill -USR1 $$"}});
  const std::optional<int> exitCode = process.WaitFor(kProcessPatience);
  ::sigaction(SIGUSR1, &previous, nullptr);

  EXPECT_EQ(exitCode, 128 + SIGUSR1);
}

struct StartFailureCase {
  const char* name;
  std::vector<std::string> argv;
  const char* message;
};

class SpawnedProcessStartFailureTest : public testing::TestWithParam<StartFailureCase> {};

TEST_P(SpawnedProcessStartFailureTest, Throws) {
  // EXPECT_THROW checks the type but not the text, so the inner handler compares the message and
  // throws the same exception on.
  EXPECT_THROW(
      {
        try {
          (void)engine::SpawnedProcess::Start(GetParam().argv);
        } catch (const engine::ProcessError& error) {
          EXPECT_STREQ(error.what(), GetParam().message);
          throw;
        }
      },
      engine::ProcessError);
}

// A program that can't be executed must fail in Start itself, with the system's error text, and
// not show up later as an exit code. An empty argv has no system error to quote and gets a message
// of its own.
const StartFailureCase kStartFailureCases[] = {
    {"MissingPath",
     {"/no/such/program", "--flag"},
     "Cannot start /no/such/program: No such file or directory"},
    {"MissingOnPath",
     {"twindle-no-such-program"},
     "Cannot start twindle-no-such-program: No such file or directory"},
    {"NotExecutable", {"/etc/passwd"}, "Cannot start /etc/passwd: Permission denied"},
    {"NoProgram", {}, "Cannot start a process: no program given"},
};

INSTANTIATE_TEST_SUITE_P(Programs, SpawnedProcessStartFailureTest,
                         testing::ValuesIn(kStartFailureCases), support::CaseName());

TEST(SpawnedProcessTest, DestroyingARunningProcessKillsAndReapsIt) {
  std::optional<int> seen;
  pid_t pid = 0;
  {
    // The inner scope runs the destructor before the checks. It may not return until the callback
    // has run, because seen is read right after it.
    engine::SpawnedProcess process = engine::SpawnedProcess::Start(kSleeper);
    pid = process.Pid();
    process.OnExit([&](int exitCode) { seen = exitCode; });
  }

  // Ended by the signal, and no zombie left behind.
  EXPECT_EQ(seen, kKilled);
  errno = 0;
  // With WNOHANG, waitpid would give 0 for a child still running and its pid for a zombie. The
  // result -1 with ECHILD means there is no such child left to collect.
  EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(SpawnedProcessTest, OnExitMayDestroyItsProcess) {
  std::optional<engine::SpawnedProcess> process = engine::SpawnedProcess::Start(kSleeper);
  std::promise<int> done;
  process->OnExit([&](int exitCode) {
    // Runs the destructor from inside the process's own callback, so a destructor that waited for
    // that callback to return would hang here. The reset comes before the promise is set, which
    // lets the test thread look at process once the future is ready.
    process.reset();
    done.set_value(exitCode);
  });

  process->Kill();

  auto exitCode = done.get_future();
  ASSERT_EQ(exitCode.wait_for(kProcessPatience), std::future_status::ready);
  EXPECT_EQ(exitCode.get(), kKilled);
  EXPECT_FALSE(process.has_value());
}

TEST(SpawnedProcessTest, MovedProcessKeepsItsChild) {
  engine::SpawnedProcess first = engine::SpawnedProcess::Start(kSleeper);
  // Read before the move, so the test need not ask anything of the moved-from object.
  const pid_t pid = first.Pid();

  engine::SpawnedProcess second = std::move(first);
  second.Kill();

  EXPECT_EQ(second.Pid(), pid);
  EXPECT_EQ(second.WaitFor(kProcessPatience), kKilled);
}

}  // namespace
