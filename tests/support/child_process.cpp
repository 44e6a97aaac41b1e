/*
 * Runs a program with its two output streams going to files in the system's temporary folder, and
 * reads those files back on request. The constructor picks the paths before it starts the child,
 * and the destructor ends the child before it deletes the files.
 */
#include "support/child_process.h"

#include <atomic>

#include <unistd.h>

#include "support/text_file.h"

namespace support {

namespace {

// A bound long enough for any child a test waits on "however long it takes".
constexpr std::chrono::hours kLongWait{1};

std::filesystem::path OutputPath(const std::string& stem, const char* extension) {
  return std::filesystem::temp_directory_path() / (stem + extension);
}

std::string NextStem() {
  // The pid keeps test processes that run side by side apart, the atomic counter the children of
  // one process: pid 42 gives twindle-child-42-0, then twindle-child-42-1.
  static std::atomic<int> children = 0;
  return "twindle-child-" + std::to_string(::getpid()) + "-" + std::to_string(children++);
}

engine::SpawnedProcess StartChild(const std::vector<std::string>& arguments,
                                  const std::filesystem::path& outPath,
                                  const std::filesystem::path& errPath,
                                  const std::vector<std::string>& unsetEnvironment,
                                  const std::vector<std::string>& setEnvironment) {
  engine::ProcessOptions options;
  options.output = outPath;
  options.errorOutput = errPath;
  options.unsetEnvironment = unsetEnvironment;
  options.setEnvironment = setEnvironment;
  try {
    return engine::SpawnedProcess::Start(arguments, options);
  } catch (const engine::ProcessError&) {
    // The child may have made its output files before it failed to start.
    std::error_code ignored;
    // The destructor does not run when the constructor throws, so the files go here. The
    // error_code overload keeps a failed removal from replacing the ProcessError.
    std::filesystem::remove(outPath, ignored);
    std::filesystem::remove(errPath, ignored);
    throw;
  }
}

}  // namespace

// Relies on the member order: errPath takes its stem from outPath, and the process needs both.
ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& unsetEnvironment,
                           const std::vector<std::string>& setEnvironment)
    : outPath(OutputPath(NextStem(), ".out")),
      errPath(OutputPath(outPath.stem().string(), ".err")),
      process(StartChild(arguments, outPath, errPath, unsetEnvironment, setEnvironment)) {}

ChildProcess::~ChildProcess() {
  Kill();
  std::error_code ignored;
  std::filesystem::remove(outPath, ignored);
  std::filesystem::remove(errPath, ignored);
}

std::optional<int> ChildProcess::WaitFor(std::chrono::milliseconds limit) {
  return process.WaitFor(limit);
}

int ChildProcess::Wait() {
  std::optional<int> exitCode;
  // Tests the optional, not its value, so exit code 0 ends the loop too.
  while (!exitCode)
    exitCode = process.WaitFor(kLongWait);
  return *exitCode;
}

void ChildProcess::Kill() {
  process.Kill();
  Wait();
}

std::string ChildProcess::Out() const {
  return ReadTextFile(outPath);
}

std::string ChildProcess::Err() const {
  return ReadTextFile(errPath);
}

}  // namespace support
