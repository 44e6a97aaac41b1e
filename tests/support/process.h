#pragma once

#include <string>
#include <vector>

namespace support {

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs a program (found on PATH when the name has no slash) with the given arguments, no
// shell, and collects its output. `unsetEnvironment` names variables the child must not see.
[[nodiscard]] ProcessResult RunProcess(const std::vector<std::string>& arguments,
                                       const std::vector<std::string>& unsetEnvironment = {});

}  // namespace support
