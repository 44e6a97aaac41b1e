#include "support/process.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/text_file.h"

extern char** environ;

namespace support {

namespace {

std::string ReadAndRemove(const std::filesystem::path& path) {
  std::string contents = ReadTextFile(path);
  std::filesystem::remove(path);
  return contents;
}

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& unset) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable(*entry);
    const std::string name = variable.substr(0, variable.find('='));
    if (std::find(unset.begin(), unset.end(), name) == unset.end()) variables.push_back(variable);
  }
  return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& text : strings)
    pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& unsetEnvironment) {
  const auto folder = std::filesystem::temp_directory_path();
  static std::atomic<int> runs = 0;
  const std::string stem =
      "twindle-process-" + std::to_string(::getpid()) + "-" + std::to_string(runs++);
  const auto outPath = folder / (stem + ".out");
  const auto errPath = folder / (stem + ".err");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);

  std::vector<std::string> argumentCopies = arguments;
  std::vector<std::string> environment = ChildEnvironment(unsetEnvironment);
  std::vector<char*> argv = Pointers(argumentCopies);
  std::vector<char*> envp = Pointers(environment);

  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("Cannot start " + arguments.at(0));

  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("Cannot wait for " + arguments.at(0));
  }
  ProcessResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadAndRemove(outPath);
  result.err = ReadAndRemove(errPath);
  return result;
}

}  // namespace support
