#pragma once

// A program started in the background, for tests that act on it while it runs (find its window,
// send it a signal) and then wait for it with a bound, so that a hung child fails the test
// instead of hanging it.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/os/spawned_process.h"

namespace support {

class ChildProcess {
 public:
  // Starts a program (found on PATH when the name has no slash) with no shell, stdin from
  // /dev/null and its output kept in files. The child sees this process's environment without
  // the variables `unsetEnvironment` names, and with the "NAME=value" entries of
  // `setEnvironment` in place of its own. Throws std::runtime_error (engine::ProcessError) when
  // it cannot start.
  explicit ChildProcess(const std::vector<std::string>& arguments,
                        const std::vector<std::string>& unsetEnvironment = {},
                        const std::vector<std::string>& setEnvironment = {});
  // Kills the child if it still runs, reaps it and removes its output files.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The exit code (128 + the signal when a signal ended it), or nullopt when the child still
  // runs after `limit` of wall-clock time.
  [[nodiscard]] std::optional<int> WaitFor(std::chrono::milliseconds limit);
  // The exit code, however long the child takes.
  int Wait();
  // SIGKILL, then waits for it to go; does nothing once it has ended.
  void Kill();

  [[nodiscard]] pid_t Pid() const { return process.Pid(); }
  // What the child wrote so far.
  [[nodiscard]] std::string Out() const;
  [[nodiscard]] std::string Err() const;

 private:
  std::filesystem::path outPath;
  std::filesystem::path errPath;
  engine::SpawnedProcess process;
};

}  // namespace support
