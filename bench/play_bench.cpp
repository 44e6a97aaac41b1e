// The game played by its bot, as the player's goals measure it: frame time p50/p95/p99 while the
// bot plays 30 levels at 540x960, headless and (when a DISPLAY is set) in the window, beside the
// 16.7 ms frame budget (goal p99 <= 8 ms in the window with software GL); the wall time of
// `--autoplay 100 --headless` (goal under 2 s in a release build); and the peak RSS of each run
// (goal <= 150 MB). The frame times are the game's own ("Autoplay: N frames, frame time ..."
// in its log, each frame from its Input phase to its Present phase); the wall time and the peak
// RSS are this program's view of the child. With TWINDLE_BENCH_SMOKE set (make bench-smoke) each
// run plays one level, headless only. A run whose levels do not all end still has its figures
// printed, with how many levels it ended: this program fails only when it cannot run the game.
// It is not a Google Benchmark: each figure is one whole run of the game, not a loop to repeat.

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <fmt/core.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

struct Run {
  int exitCode = -1;
  double wallSeconds = 0.0;
  double peakRssMb = 0.0;
  int levelLines = 0;
  std::string log;
};

// A fresh data folder per run, so that every run starts at level 1 with the shipped wallet.
class DataFolder {
 public:
  DataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "twindle-play-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = pattern;
  }
  ~DataFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  std::filesystem::path path;
};

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

// The game with the arguments, its standard output read back and its log left in the folder.
Run Play(std::vector<std::string> arguments) {
  DataFolder data;
  arguments.insert(arguments.begin(), TWINDLE_EXECUTABLE);
  arguments.insert(arguments.end(), {"--seed", "7", "--data-dir", data.path.string()});
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  int pipeFds[2] = {-1, -1};
  if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (spawned != 0) {
    ::close(pipeFds[0]);
    throw std::runtime_error(fmt::format("Cannot start {}", TWINDLE_EXECUTABLE));
  }
  const std::string out = ReadAll(pipeFds[0]);
  ::close(pipeFds[0]);
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) throw std::runtime_error("wait4 failed");
  }
  Run run;
  run.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Kilobytes on Linux.
  run.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("level ")) ++run.levelLines;
  }
  std::ifstream log(data.path / "twindle.log");
  run.log.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
  return run;
}

struct FrameFigures {
  long frames = 0;
  double p50 = 0.0;
  double p95 = 0.0;
  double p99 = 0.0;
};

std::optional<FrameFigures> FramesOf(const Run& run) {
  static const std::regex line(
      R"(Autoplay: ([0-9]+) frames, frame time p50 ([0-9.]+) ms, p95 ([0-9.]+) ms, p99 ([0-9.]+) ms)");
  std::smatch found;
  if (!std::regex_search(run.log, found, line)) return std::nullopt;
  return FrameFigures{std::stol(found[1].str()), std::stod(found[2].str()),
                      std::stod(found[3].str()), std::stod(found[4].str())};
}

void PrintRun(const std::string& name, int levels, const Run& run) {
  std::cout << fmt::format("{:<26} levels ended {}/{}, exit {}, wall {:.3f} s, peak RSS {:.1f} MB",
                           name, run.levelLines, levels, run.exitCode, run.wallSeconds,
                           run.peakRssMb);
  if (const auto frames = FramesOf(run)) {
    std::cout << fmt::format(
        ", {} frames, frame time p50 {:.3f} ms, p95 {:.3f} ms, p99 {:.3f} ms (budget {:.1f} ms)",
        frames->frames, frames->p50, frames->p95, frames->p99, kFrameBudgetMs);
  } else {
    std::cout << ", no frame times in the log";
  }
  std::cout << std::endl;
}

bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

}  // namespace

// Arguments (the benchmark runner's --benchmark_* flags) are taken and left unused.
int main(int /*argc*/, char** /*argv*/) {
  const bool smoke = std::getenv("TWINDLE_BENCH_SMOKE") != nullptr;
  const int playLevels = smoke ? 1 : 30;
  const int wallLevels = smoke ? 1 : 100;
  try {
    const std::string played = std::to_string(playLevels);
    PrintRun("autoplay " + played + " headless", playLevels,
             Play({"--autoplay", played, "--headless"}));
    if (!smoke && HasDisplay()) {
      PrintRun("autoplay " + played + " window", playLevels, Play({"--autoplay", played}));
    } else {
      std::cout << fmt::format("{:<26} skipped ({})", "autoplay " + played + " window",
                               smoke ? "smoke run" : "no DISPLAY")
                << std::endl;
    }
    const std::string walled = std::to_string(wallLevels);
    const Run wall = Play({"--autoplay", walled, "--headless"});
    PrintRun("autoplay " + walled + " headless (wall)", wallLevels, wall);
    std::cout << fmt::format(
                     "wall time of --autoplay {} --headless: {:.3f} s (goal under 2 s in "
                     "a release build); peak RSS {:.1f} MB (goal 150 MB)",
                     wallLevels, wall.wallSeconds, wall.peakRssMb)
              << std::endl;
  } catch (const std::exception& error) {
    std::cerr << "play_bench: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
