/*
 * Parses the command line, then either returns the parser's exit code or runs the application with
 * the parsed options.
 */
#include <span>

#include "app/application.h"
#include "app/command_line.h"

int main(int argc, char** argv) {
  const twindle::CommandLine commandLine =
      twindle::ParseCommandLine(std::span<char*>(argv, static_cast<std::size_t>(argc)));
  if (!commandLine.options) return commandLine.exitCode;
  return twindle::Application(*commandLine.options).Run();
}
