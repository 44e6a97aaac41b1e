#include "support/child_process.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/text_file.h"

extern char** environ;

namespace support {

namespace {

// Closes a descriptor on every path out of a scope.
class Descriptor {
 public:
  explicit Descriptor(int value) : value(value) {}
  ~Descriptor() {
    if (value >= 0) ::close(value);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  [[nodiscard]] int Get() const { return value; }

 private:
  int value;
};

constexpr std::chrono::milliseconds kFallbackPoll{10};

int ExitCodeOf(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string NameOf(const std::string& variable) {
  return variable.substr(0, variable.find('='));
}

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& unset,
                                          const std::vector<std::string>& set) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable(*entry);
    const std::string name = NameOf(variable);
    const bool replaced = std::any_of(set.begin(), set.end(), [&name](const std::string& other) {
      return NameOf(other) == name;
    });
    if (!replaced && std::find(unset.begin(), unset.end(), name) == unset.end())
      variables.push_back(variable);
  }
  variables.insert(variables.end(), set.begin(), set.end());
  return variables;
}

// argv and envp arrays over strings the caller keeps alive.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& text : strings)
    pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& unsetEnvironment,
                           const std::vector<std::string>& setEnvironment)
    : program(arguments.at(0)) {
  static std::atomic<int> children = 0;
  const std::string stem =
      "twindle-child-" + std::to_string(::getpid()) + "-" + std::to_string(children++);
  outPath = std::filesystem::temp_directory_path() / (stem + ".out");
  errPath = std::filesystem::temp_directory_path() / (stem + ".err");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> copies = arguments;
  std::vector<std::string> environment = ChildEnvironment(unsetEnvironment, setEnvironment);
  std::vector<char*> argv = Pointers(copies);
  std::vector<char*> envp = Pointers(environment);
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("Cannot start " + program);
}

ChildProcess::~ChildProcess() {
  Kill();
  std::error_code ignored;
  std::filesystem::remove(outPath, ignored);
  std::filesystem::remove(errPath, ignored);
}

std::optional<int> ChildProcess::WaitFor(std::chrono::milliseconds limit) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + limit;
  // The descriptor becomes readable when the child ends: no polling loop, no sleeping.
  const Descriptor ended(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  while (!Reap(WNOHANG)) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    // A kernel without process descriptors gets a short poll instead.
    const bool watching = ended.Get() >= 0;
    const auto wait = watching ? left : std::min(left, kFallbackPoll);
    pollfd watch{.fd = ended.Get(), .events = POLLIN, .revents = 0};
    if (::poll(&watch, watching ? 1 : 0, static_cast<int>(wait.count())) < 0 && errno != EINTR)
      throw std::runtime_error("Cannot wait for " + program);
  }
  return exitCode;
}

int ChildProcess::Wait() {
  if (!Reap(0)) throw std::runtime_error("Cannot wait for " + program);
  return *exitCode;
}

void ChildProcess::Kill() {
  if (exitCode) return;
  ::kill(pid, SIGKILL);
  Reap(0);
}

std::string ChildProcess::Out() const {
  return ReadTextFile(outPath);
}

std::string ChildProcess::Err() const {
  return ReadTextFile(errPath);
}

bool ChildProcess::Reap(int flags) {
  if (exitCode) return true;
  int status = 0;
  pid_t reaped = 0;
  do {
    reaped = ::waitpid(pid, &status, flags);
  } while (reaped < 0 && errno == EINTR);
  if (reaped != pid) return false;
  exitCode = ExitCodeOf(status);
  return true;
}

}  // namespace support
