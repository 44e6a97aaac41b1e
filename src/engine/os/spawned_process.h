#pragma once

// A program started without a shell: each argument reaches it exactly as given, so no text from
// outside can turn into a command. A reaper thread of its own waits for this one child only,
// never for "any child", which would take other code's children away.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/types.h>

namespace engine {

// "Cannot start <program>: <reason>".
class ProcessError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ProcessOptions {
  // The child reads this file; empty: this process's standard input.
  std::filesystem::path input = "/dev/null";
  // The child writes into these files, created or emptied; empty: this process's streams.
  std::filesystem::path output;
  std::filesystem::path errorOutput;
  // Variables the child does not see, and "NAME=value" entries it sees in place of its own.
  std::vector<std::string> unsetEnvironment;
  std::vector<std::string> setEnvironment;
};

class SpawnedProcess {
 public:
  // Runs argv[0] (looked up on PATH when it has no slash) with the arguments after it. The
  // child gets default signal handling and none of this process's descriptors but the three
  // standard ones. Throws ProcessError when it cannot start.
  [[nodiscard]] static SpawnedProcess Start(std::span<const std::string> argv,
                                            const ProcessOptions& options = {});

  // A moved-from process may only be destroyed or assigned to.
  SpawnedProcess(SpawnedProcess&& other) noexcept;
  SpawnedProcess& operator=(SpawnedProcess&& other) noexcept;
  SpawnedProcess(const SpawnedProcess&) = delete;
  SpawnedProcess& operator=(const SpawnedProcess&) = delete;
  // Kills a child that still runs (SIGKILL) and reaps it, so shutting down never waits on it;
  // only an onExit callback already running is waited for.
  ~SpawnedProcess();

  [[nodiscard]] pid_t Pid() const;
  [[nodiscard]] bool HasExited() const;
  // The exit status, or 128 + the signal that ended it; nullopt while it runs; -1 when other
  // code in this process reaped the child first.
  [[nodiscard]] std::optional<int> ExitCode() const;
  // `onExit` runs once with the exit code: on the reaper thread, or right away on this thread
  // when the child has already ended. It may destroy this object.
  void OnExit(std::function<void(int exitCode)> onExit);
  // Blocks until the child ends or `limit` passes (real time); the exit code, or nullopt.
  [[nodiscard]] std::optional<int> WaitFor(std::chrono::milliseconds limit);
  // Sends SIGKILL; the exit follows on the reaper thread. Nothing once it has ended.
  void Kill();

 private:
  struct State;

  explicit SpawnedProcess(std::shared_ptr<State> state);
  static void Reap(const std::shared_ptr<State>& state);
  void Finish();

  // Shared with the reaper thread, which may outlive this object by a moment.
  std::shared_ptr<State> state;
};

}  // namespace engine
