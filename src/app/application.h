#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "app/launch_options.h"

namespace twindle {

// The twindle process from command line to exit code: picks the backend, prepares the data
// folder and the log, runs the frame loop and shuts down in order.
class Application {
 public:
  // Game time of the demo run when no display is available.
  static constexpr std::int64_t kDemoFrames = 300;
  // The scene every run opens first.
  static constexpr std::string_view kFirstScene = "Splash";

  explicit Application(LaunchOptions options);

  // The process exit code.
  [[nodiscard]] int Run();

 private:
  [[nodiscard]] int RunPrepared(const std::filesystem::path& dataFolder,
                                const std::filesystem::path& assetRoot);

  LaunchOptions options;
  std::chrono::steady_clock::time_point processStart;
};

}  // namespace twindle
