#include "support/process.h"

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

}  // namespace support
