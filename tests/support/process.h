#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace support {

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs a program (found on PATH when the name has no slash) with the given arguments, no
// shell, and collects its output. `unsetEnvironment` names variables the child must not see;
// `setEnvironment` holds "NAME=value" entries it sees in place of (or beside) its parent's.
[[nodiscard]] ProcessResult RunProcess(const std::vector<std::string>& arguments,
                                       const std::vector<std::string>& unsetEnvironment = {},
                                       const std::vector<std::string>& setEnvironment = {});

// The lines of a child's stderr beside the log's own records ("[info] ...", "[warning] ...",
// "[error] ..."), which the console sink writes there too. A record of several lines continues
// on lines of its own: with the run's log file as `logText`, those that are whole lines of it
// count as the log's.
[[nodiscard]] std::vector<std::string> LinesBesideTheLog(std::string_view err,
                                                         std::string_view logText = {});

}  // namespace support
