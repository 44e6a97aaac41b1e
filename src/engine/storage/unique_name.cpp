/*
 * Builds file-name suffixes that carry the id of the process making them, reads that id back out
 * of a suffix, and asks the system whether such a process exists.
 */
#include "engine/storage/unique_name.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <random>

#include <fmt/core.h>
#include <signal.h>
#include <unistd.h>

namespace engine {

std::string UniqueFileSuffix() {
  // The system's generator: seeded streams would repeat in two runs with the same seed.
  std::random_device device;
  const std::uint64_t random = (std::uint64_t{device()} << 32) | device();
  return fmt::format("{}-{:016x}", ::getpid(), random);
}

pid_t ProcessOfSuffix(std::string_view suffix) {
  pid_t process = 0;
  const auto [end, error] = std::from_chars(suffix.data(), suffix.data() + suffix.size(), process);
  // from_chars stops at the first character that is no digit, so the end test must come before
  // `*end` is read. It also accepts a minus sign; zero and negative ids are refused because kill()
  // takes them to mean process groups.
  if (error != std::errc() || process <= 0 || end == suffix.data() + suffix.size() || *end != '-') {
    return -1;
  }
  return process;
}

bool IsProcessRunning(pid_t process) {
  // Signal 0 sends nothing and only checks the target. A failure such as EPERM still proves that
  // the process exists; ESRCH alone means there is none.
  return ::kill(process, 0) == 0 || errno != ESRCH;
}

}  // namespace engine
