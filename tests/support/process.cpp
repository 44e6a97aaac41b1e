/*
 * Runs a child process to its end and gathers its exit code and output, and separately sifts
 * captured stderr for lines that do not belong to the log.
 */
#include "support/process.h"

#include <algorithm>
#include <array>
#include <set>

#include "support/child_process.h"

namespace support {

ProcessResult RunProcess(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& unsetEnvironment,
                         const std::vector<std::string>& setEnvironment) {
  ChildProcess child(arguments, unsetEnvironment, setEnvironment);
  ProcessResult result;
  result.exitCode = child.Wait();
  result.out = child.Out();
  result.err = child.Err();
  return result;
}

std::vector<std::string> LinesBesideTheLog(std::string_view err, std::string_view logText) {
  constexpr std::array<std::string_view, 3> kRecords = {"[info] ", "[warning] ", "[error] "};
  // These views point into logText's own characters, so nothing is copied.
  std::set<std::string_view> logLines;
  for (std::string_view rest = logText; !rest.empty();) {
    // With no newline left, find returns npos and min takes the rest as the last line: "a\nb"
    // gives "a", then "b". The same cap below keeps remove_prefix within the text.
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    logLines.insert(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  std::vector<std::string> lines;
  while (!err.empty()) {
    const std::size_t end = std::min(err.find('\n'), err.size());
    const std::string_view line = err.substr(0, end);
    err.remove_prefix(std::min(end + 1, err.size()));
    const bool record = std::any_of(kRecords.begin(), kRecords.end(),
                                    [line](auto prefix) { return line.starts_with(prefix); });
    if (!record && !logLines.contains(line)) lines.emplace_back(line);
  }
  return lines;
}

}  // namespace support
