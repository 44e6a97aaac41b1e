#pragma once

#include <optional>
#include <span>

#include "app/launch_options.h"

namespace twindle {

struct CommandLine {
  // Set when the game should start.
  std::optional<LaunchOptions> options;
  // Otherwise the process exits with this: 0 after --help or --version, 2 after a bad flag.
  int exitCode = 0;
};

// Prints help, the version, or an error with the usage (to stderr) as the flags ask.
[[nodiscard]] CommandLine ParseCommandLine(std::span<char*> arguments);

}  // namespace twindle
