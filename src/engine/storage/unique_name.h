#pragma once

// Names for short-lived files that two processes on one folder never share.

#include <string>
#include <string_view>

#include <sys/types.h>

namespace engine {

// "<pid>-<16 hex digits>", the digits random: unique among processes, and among the calls of
// one process.
[[nodiscard]] std::string UniqueFileSuffix();

// The process id a UniqueFileSuffix starts with, or -1 when `suffix` does not start like one.
[[nodiscard]] pid_t ProcessOfSuffix(std::string_view suffix);

// False only when no process has this id; one we may not signal still runs.
[[nodiscard]] bool IsProcessRunning(pid_t process);

}  // namespace engine
