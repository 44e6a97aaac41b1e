/*
 * Starts a child with posix_spawnp and gives it a reaper thread that records its exit code. Start
 * prepares descriptors, signals, arguments and environment, then puts the pid into a State shared
 * by the SpawnedProcess and the thread. Reap stores the code under the state's mutex, wakes
 * WaitFor and runs the queued callbacks; OnExit and Kill take the same mutex, so they find the
 * child either not yet reaped or with its code set. The destructor and move assignment go through
 * Finish, which kills first and then joins.
 */
#include "engine/os/spawned_process.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <fmt/core.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/log/log.h"
#include "engine/log/logged_call.h"

extern char** environ;

namespace engine {

namespace {

// Reported when something else in this process reaped the child first.
constexpr int kUnknownExitCode = -1;

// A child ended by SIGKILL (9) gives 128 + 9 = 137, the way shells report it.
int ExitCodeOf(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// "PATH=/bin" gives "PATH"; an entry without '=' is returned whole, since substr accepts npos as
// the length.
std::string NameOf(const std::string& variable) {
  return variable.substr(0, variable.find('='));
}

// Filters the inherited entries, then appends the set ones: HOME=/a here and HOME=/b in
// setEnvironment leave the child only HOME=/b. A name in both lists is still set, because
// unsetEnvironment filters only what is inherited.
std::vector<std::string> ChildEnvironment(const ProcessOptions& options) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable(*entry);
    const std::string name = NameOf(variable);
    const auto& set = options.setEnvironment;
    const auto& unset = options.unsetEnvironment;
    const bool replaced = std::any_of(set.begin(), set.end(), [&name](const std::string& other) {
      return NameOf(other) == name;
    });
    if (!replaced && std::find(unset.begin(), unset.end(), name) == unset.end())
      variables.push_back(variable);
  }
  variables.insert(variables.end(), options.setEnvironment.begin(), options.setEnvironment.end());
  return variables;
}

// The argv and envp arrays, over strings the caller keeps alive.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (auto& text : strings)
    pointers.push_back(text.data());
  // posix_spawnp finds the end of both arrays by this null, hence the extra slot reserved.
  pointers.push_back(nullptr);
  return pointers;
}

class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;

  void Open(int descriptor, const std::filesystem::path& path, int flags) {
    // With no action added, the child keeps the descriptor it inherits.
    if (path.empty()) return;
    posix_spawn_file_actions_addopen(&actions, descriptor, path.c_str(), flags, 0600);
  }
  void CloseFrom(int descriptor) { posix_spawn_file_actions_addclosefrom_np(&actions, descriptor); }
  [[nodiscard]] const posix_spawn_file_actions_t* Get() const { return &actions; }

 private:
  posix_spawn_file_actions_t actions;
};

class SpawnAttributes {
 public:
  SpawnAttributes() {
    posix_spawnattr_init(&attributes);
    // Signals this process ignores or blocks (SIGPIPE, say) must not leak into the child.
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // The mask and the default set above count only when their flags are set here.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  [[nodiscard]] const posix_spawnattr_t* Get() const { return &attributes; }

 private:
  posix_spawnattr_t attributes;
};

pid_t Spawn(std::span<const std::string> argv, const ProcessOptions& options) {
  FileActions actions;
  // The child carries these out in the order added: first everything from 3 up is closed, then the
  // standard three are redirected.
  actions.CloseFrom(STDERR_FILENO + 1);
  actions.Open(STDIN_FILENO, options.input, O_RDONLY);
  actions.Open(STDOUT_FILENO, options.output, O_WRONLY | O_CREAT | O_TRUNC);
  actions.Open(STDERR_FILENO, options.errorOutput, O_WRONLY | O_CREAT | O_TRUNC);
  const SpawnAttributes attributes;

  // posix_spawnp takes non-const pointers, so the arguments are copied; the copies must outlive
  // the call, as the pointer array points into them.
  std::vector<std::string> arguments(argv.begin(), argv.end());
  std::vector<char*> argumentPointers = Pointers(arguments);
  // Nothing to change: the child gets environ itself, and the empty list built below goes unused.
  const bool sameEnvironment = options.unsetEnvironment.empty() && options.setEnvironment.empty();
  std::vector<std::string> environment =
      sameEnvironment ? std::vector<std::string>{} : ChildEnvironment(options);
  std::vector<char*> environmentPointers = Pointers(environment);

  pid_t pid = -1;
  // The error comes back as the return value, not through errno.
  const int failure =
      posix_spawnp(&pid, argumentPointers[0], actions.Get(), attributes.Get(),
                   argumentPointers.data(), sameEnvironment ? environ : environmentPointers.data());
  if (failure != 0)
    throw ProcessError(
        fmt::format("Cannot start {}: {}", argv[0], std::system_category().message(failure)));
  return pid;
}

}  // namespace

struct SpawnedProcess::State {
  std::string program;
  pid_t pid = -1;
  std::mutex mutex;
  std::condition_variable ended;
  // Empty until the child is reaped; from then on the pid may belong to another process.
  std::optional<int> exitCode;
  std::vector<std::function<void(int)>> waiting;
  std::thread reaper;
};

// Waits without reaping, then reaps under the lock: while the lock is held the pid cannot be
// reused, so Kill never signals a stranger.
void SpawnedProcess::Reap(const std::shared_ptr<State>& state) {
  siginfo_t info{};
  // Waiting without the lock keeps Kill, OnExit and ExitCode usable while the child runs; WNOWAIT
  // leaves it a zombie, so its pid stays taken.
  while (::waitid(P_PID, static_cast<id_t>(state->pid), &info, WEXITED | WNOWAIT) < 0 &&
         errno == EINTR) {
  }
  std::vector<std::function<void(int)>> callbacks;
  int exitCode = kUnknownExitCode;
  {
    std::lock_guard lock(state->mutex);
    int status = 0;
    pid_t reaped = 0;
    do {
      reaped = ::waitpid(state->pid, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == state->pid) {
      exitCode = ExitCodeOf(status);
    } else {
      log::Warning("{} (pid {}) was reaped elsewhere; its exit code is lost", state->program,
                   state->pid);
    }
    state->exitCode = exitCode;
    // Taken in the same locked step that sets the code, so a callback is either in this list or
    // OnExit sees the code and runs it. They run after unlocking because they may call back into
    // this object, which locks the same mutex.
    callbacks.swap(state->waiting);
  }
  state->ended.notify_all();
  for (auto& callback : callbacks)
    CallLogged("Process exit callback", [&] { callback(exitCode); });
}

SpawnedProcess SpawnedProcess::Start(std::span<const std::string> argv,
                                     const ProcessOptions& options) {
  if (argv.empty() || argv[0].empty())
    throw ProcessError("Cannot start a process: no program given");
  auto state = std::make_shared<State>();
  state->program = argv[0];
  state->pid = Spawn(argv, options);
  try {
    // The thread holds its own reference, so the state lasts until Reap returns.
    state->reaper = std::thread([state] { Reap(state); });
  } catch (...) {
    ::kill(state->pid, SIGKILL);
    ::waitpid(state->pid, nullptr, 0);
    // No SpawnedProcess exists yet to clean up, so the child is killed and reaped before the error
    // leaves.
    throw;
  }
  return SpawnedProcess(std::move(state));
}

SpawnedProcess::SpawnedProcess(std::shared_ptr<State> state) : state(std::move(state)) {}

SpawnedProcess::SpawnedProcess(SpawnedProcess&& other) noexcept = default;

SpawnedProcess& SpawnedProcess::operator=(SpawnedProcess&& other) noexcept {
  if (this == &other) return *this;
  // Ends the child held so far; dropping its state with the thread still joinable would terminate
  // the program.
  Finish();
  state = std::move(other.state);
  return *this;
}

SpawnedProcess::~SpawnedProcess() {
  Finish();
}

void SpawnedProcess::Finish() {
  if (!state) return;
  // Killing first keeps the join below from lasting as long as the child would have run.
  Kill();
  // An exit callback that destroys its process runs on the reaper, which cannot join itself;
  // the state it holds keeps everything alive until it returns.
  if (state->reaper.get_id() == std::this_thread::get_id()) {
    state->reaper.detach();
  } else {
    state->reaper.join();
  }
  state.reset();
}

// Names the child only until its exit code is set.
pid_t SpawnedProcess::Pid() const {
  return state->pid;
}

bool SpawnedProcess::HasExited() const {
  return ExitCode().has_value();
}

std::optional<int> SpawnedProcess::ExitCode() const {
  std::lock_guard lock(state->mutex);
  return state->exitCode;
}

void SpawnedProcess::OnExit(std::function<void(int exitCode)> onExit) {
  std::optional<int> exitCode;
  {
    std::lock_guard lock(state->mutex);
    exitCode = state->exitCode;
    if (!exitCode) {
      state->waiting.push_back(std::move(onExit));
      return;
    }
  }
  // Outside the lock, so the callback may use or destroy this object; nothing after it touches a
  // member.
  CallLogged("Process exit callback", [&] { onExit(*exitCode); });
}

std::optional<int> SpawnedProcess::WaitFor(std::chrono::milliseconds limit) {
  std::unique_lock lock(state->mutex);
  // The condition is tested before waiting, so an ended child returns at once and a zero limit
  // just polls.
  state->ended.wait_for(lock, limit, [this] { return state->exitCode.has_value(); });
  return state->exitCode;
}

void SpawnedProcess::Kill() {
  std::lock_guard lock(state->mutex);
  // After reaping, the signal could hit an unrelated process that got the same pid.
  if (state->exitCode) return;
  ::kill(state->pid, SIGKILL);
}

}  // namespace engine
