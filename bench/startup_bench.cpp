// Time from starting the game's process to its first presented frame: the window backend on
// SDL's offscreen driver, so it measures the same code a player's start runs, without a display.
// Beside the time this program sees, "from_start_ms" is the game's own figure ("First frame
// presented N ms after start"), counted from the kernel's start of its process; once with SDL's
// dummy audio driver and once with whatever audio this machine has (none, on a build machine
// without a sound card: the slow case).
// Beside it, the same process run headless for one frame (no window, no OpenGL), from start to
// exit, and its start up to the moment the game scene has loaded and announced itself (the whole
// start-up sequence on the virtual clock): without a remote configuration URL, with a loopback
// server that answers at once, and with one that never answers, where the start waits the 5 s
// cap ("config_wait_ms" is the wait the game's log shows). That last one is left out when
// TWINDLE_BENCH_SMOKE is set (make bench-smoke), as each of its runs takes 5 s.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kFirstFrameLine = "First frame presented";
constexpr std::string_view kGameSceneLine = "Game scene loaded";

enum class Audio { Dummy, System };

// The game runs its window backend on the offscreen driver: the variables are set in this
// process, whose environment the children inherit. The audio driver is chosen per run.
void UseOffscreenDrivers() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    ::unsetenv(name);
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

std::vector<std::string> ChildEnvironment(Audio audio) {
  constexpr std::string_view kAudioDriver = "SDL_AUDIODRIVER=";
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (!std::string_view(*variable).starts_with(kAudioDriver)) variables.emplace_back(*variable);
  }
  if (audio == Audio::Dummy) variables.push_back(std::string(kAudioDriver) + "dummy");
  return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& text : strings)
    pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

struct Child {
  pid_t pid = 0;
  int stderrFd = -1;
};

// With `captureLog`, the child's log (stderr) comes back through a pipe; otherwise it goes away.
// Not engine::SpawnedProcess: timing a log line needs the log as a stream, not a file.
Child Spawn(std::vector<std::string> arguments, std::vector<std::string> environment,
            bool captureLog) {
  int pipeFds[2] = {-1, -1};
  if (captureLog && ::pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (captureLog) {
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);
  Child child;
  const int spawned = posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (captureLog) ::close(pipeFds[1]);
  if (spawned != 0) throw std::runtime_error("Cannot start the game");
  child.stderrFd = pipeFds[0];
  return child;
}

struct LogLine {
  Clock::time_point seen;
  std::size_t offset = 0;  // where the line's text begins in `log`
  std::string log;
};

// Reads the child's log to its end, so it never blocks on a full pipe, and returns when `line`
// first showed, if it did.
std::optional<LogLine> ReadLog(int fd, std::string_view line) {
  std::string seen;
  char buffer[4096];
  std::optional<LogLine> found;
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(got));
    if (found) continue;
    const std::size_t offset = seen.find(line);
    if (offset != std::string::npos) found = LogLine{.seen = Clock::now(), .offset = offset};
  }
  if (found) found->log = std::move(seen);
  return found;
}

// N in "First frame presented N ms after start".
std::optional<double> FirstFrameMilliseconds(const LogLine& line) {
  const std::size_t number = line.offset + kFirstFrameLine.size();
  const char* text = line.log.c_str() + std::min(number, line.log.size());
  char* end = nullptr;
  const double milliseconds = std::strtod(text, &end);
  if (end == text) return std::nullopt;
  return milliseconds;
}

// The exit code; -1 when a signal ended the child.
int Wait(const Child& child) {
  if (child.stderrFd >= 0) ::close(child.stderrFd);
  int status = 0;
  while (::waitpid(child.pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::filesystem::path ScratchData() {
  return std::filesystem::temp_directory_path() /
         ("twindle-startup-bench-" + std::to_string(::getpid()));
}

// Starts the game once per iteration with `arguments` after the data folder's, and times it from
// the start to the first log line holding `line`, or to its exit when `line` is empty. Each run's
// log line, when there is one, goes to `onLine`.
void TimeRuns(benchmark::State& state, std::vector<std::string> arguments, std::string_view line,
              const char* failure, Audio audio = Audio::Dummy,
              const std::function<void(const LogLine&)>& onLine = {}) {
  const std::string data = ScratchData().string();
  arguments.insert(arguments.begin(), {TWINDLE_EXECUTABLE, "--seed", "1", "--data-dir", data});
  const std::vector<std::string> environment = ChildEnvironment(audio);
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const Child child = Spawn(arguments, environment, !line.empty());
    const std::optional<LogLine> seen = line.empty() ? std::nullopt : ReadLog(child.stderrFd, line);
    const int exitCode = Wait(child);
    std::optional<Clock::time_point> end;
    if (line.empty()) {
      end = Clock::now();
    } else if (seen) {
      end = seen->seen;
    }
    if (exitCode != 0 || !end) {
      state.SkipWithError(failure);
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(*end - start).count());
    if (seen && onLine) onLine(*seen);
  }
  std::filesystem::remove_all(data);
}

void TimeFirstFrames(benchmark::State& state, Audio audio) {
  double total = 0.0;
  bool everyLineHadItsFigure = true;
  TimeRuns(state, {"--frames", "1"}, kFirstFrameLine, "the game did not present a frame", audio,
           [&](const LogLine& line) {
             const std::optional<double> milliseconds = FirstFrameMilliseconds(line);
             everyLineHadItsFigure = everyLineHadItsFigure && milliseconds.has_value();
             total += milliseconds.value_or(0.0);
           });
  if (!everyLineHadItsFigure) {
    state.SkipWithError("the first-frame line has no figure");
    return;
  }
  state.counters["from_start_ms"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

void BM_ProcessStartToFirstPresentedFrame(benchmark::State& state) {
  TimeFirstFrames(state, Audio::Dummy);
}
BENCHMARK(BM_ProcessStartToFirstPresentedFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ProcessStartToFirstPresentedFrameOnSystemAudio(benchmark::State& state) {
  TimeFirstFrames(state, Audio::System);
}
BENCHMARK(BM_ProcessStartToFirstPresentedFrameOnSystemAudio)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_HeadlessProcessStartToGameSceneLoaded(benchmark::State& state) {
  TimeRuns(state, {"--headless", "--frames", "60"}, kGameSceneLine, "the game scene did not load");
}
BENCHMARK(BM_HeadlessProcessStartToGameSceneLoaded)->UseManualTime()->Unit(benchmark::kMillisecond);

// A remote configuration server on 127.0.0.1 for as long as it lives.
class AnsweringServer {
 public:
  AnsweringServer() {
    server.Get("/config.json", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(R"({"names": "[\"Bench\"]"})", "application/json");
    });
    port = server.bind_to_any_port("127.0.0.1");
    // Bound and listening already: a connection waits in the backlog until the loop runs.
    listener = std::thread([this] { server.listen_after_bind(); });
  }
  ~AnsweringServer() {
    server.stop();
    listener.join();
  }
  [[nodiscard]] std::string Url() const {
    return "http://127.0.0.1:" + std::to_string(port) + "/config.json";
  }

 private:
  httplib::Server server;
  int port = 0;
  std::thread listener;
};

// Listens and never accepts: the kernel completes connections, nobody ever answers.
class SilentServer {
 public:
  SilentServer() : socket(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (socket < 0 || ::bind(socket, generic, length) != 0 || ::listen(socket, 64) != 0 ||
        ::getsockname(socket, generic, &length) != 0) {
      throw std::runtime_error("Cannot listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
  }
  ~SilentServer() { ::close(socket); }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  [[nodiscard]] std::string Url() const {
    return "http://127.0.0.1:" + std::to_string(port) + "/config.json";
  }

 private:
  int socket;
  int port = 0;
};

void BM_HeadlessStartToGameSceneLoadedWithAnsweringConfigServer(benchmark::State& state) {
  const AnsweringServer server;
  TimeRuns(state, {"--headless", "--frames", "60", "--config-url", server.Url()}, kGameSceneLine,
           "the game scene did not load");
}
BENCHMARK(BM_HeadlessStartToGameSceneLoadedWithAnsweringConfigServer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// From the wait's first line to its time-out's, as this program reads the game's log.
void BM_HeadlessStartToGameSceneLoadedWithSilentConfigServer(benchmark::State& state) {
  const SilentServer server;
  const std::string data = ScratchData().string();
  const std::vector<std::string> arguments = {
      TWINDLE_EXECUTABLE, "--seed",   "1",  "--data-dir",   data,
      "--headless",       "--frames", "60", "--config-url", server.Url()};
  double waited = 0.0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const Child child = Spawn(arguments, ChildEnvironment(Audio::Dummy), true);
    std::string seen;
    std::optional<Clock::time_point> waiting;
    std::optional<Clock::time_point> timedOut;
    std::optional<Clock::time_point> loaded;
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(child.stderrFd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      seen.append(buffer, static_cast<std::size_t>(got));
      const Clock::time_point now = Clock::now();
      if (!waiting && seen.find("Waiting at most") != std::string::npos) waiting = now;
      if (!timedOut && seen.find("Configs fetching timeout reached.") != std::string::npos)
        timedOut = now;
      if (!loaded && seen.find(kGameSceneLine) != std::string::npos) loaded = now;
    }
    if (Wait(child) != 0 || !waiting || !timedOut || !loaded) {
      state.SkipWithError("the start did not time out and go on");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(*loaded - start).count());
    waited += std::chrono::duration<double, std::milli>(*timedOut - *waiting).count();
  }
  state.counters["config_wait_ms"] = benchmark::Counter(waited, benchmark::Counter::kAvgIterations);
  std::filesystem::remove_all(data);
}

void BM_HeadlessProcessStartToExit(benchmark::State& state) {
  TimeRuns(state, {"--headless", "--frames", "1"}, {}, "the game failed");
}
BENCHMARK(BM_HeadlessProcessStartToExit)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  UseOffscreenDrivers();
  // Registered here: each run waits 5 s, too long for the smoke pass.
  if (std::getenv("TWINDLE_BENCH_SMOKE") == nullptr) {
    benchmark::RegisterBenchmark("BM_HeadlessStartToGameSceneLoadedWithSilentConfigServer",
                                 BM_HeadlessStartToGameSceneLoadedWithSilentConfigServer)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
