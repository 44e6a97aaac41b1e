#pragma once

#include <cstdint>
#include <filesystem>

#include "app/launch_options.h"

namespace twindle {

// The twindle process from command line to exit code: picks the backend, prepares the data
// folder and the log, runs the frame loop and shuts down in order.
class Application {
 public:
  // Game time of the demo run when no display is available.
  static constexpr std::int64_t kDemoFrames = 300;

  explicit Application(LaunchOptions options);

  // The process exit code.
  [[nodiscard]] int Run();

 private:
  [[nodiscard]] int RunPrepared(const std::filesystem::path& dataFolder);

  LaunchOptions options;
};

}  // namespace twindle
