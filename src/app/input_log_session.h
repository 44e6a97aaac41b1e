#pragma once

// What --record-input and --replay-input add to a run: the log is read (or its file opened)
// before the run starts, then recorded or played while the frames run.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "app/launch_options.h"
#include "engine/loop/engine.h"
#include "engine/loop/engine_clock.h"
#include "engine/loop/input_log.h"
#include "engine/loop/input_recorder.h"

namespace twindle {

class InputLogSession {
 public:
  // Recording while it lives; made after the window, gone before the engine.
  class Recording {
   public:
    Recording() = default;
    explicit Recording(std::unique_ptr<engine::InputRecorder> recorder)
        : recorder(std::move(recorder)) {}

    // Writes out what is left; false when the log could not be written to the end.
    [[nodiscard]] bool Finish() {
      if (recorder == nullptr) return true;
      recorder->Flush();
      return !recorder->Failed();
    }

   private:
    std::unique_ptr<engine::InputRecorder> recorder;
  };

  // Reads the log to replay, or creates the file to record into. Throws std::runtime_error
  // naming the file, and the line of a bad replay. A replay brings the recorded seed and frame
  // count where the flags give none.
  explicit InputLogSession(LaunchOptions& options);

  // From the next frame on: a replay takes the engine clock's place, a recording starts.
  [[nodiscard]] Recording Start(engine::Engine& engine,
                                std::unique_ptr<engine::IEngineClock>& clock, std::uint64_t seed);

 private:
  std::optional<engine::InputLog> replay;
  std::optional<std::filesystem::path> recordPath;
  std::ofstream recordFile;
};

}  // namespace twindle
