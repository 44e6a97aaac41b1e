#pragma once

// A run's input as text, so that any run (one played in the window too) plays again headless:
// one line per frame with its time step, one line per input event with the frame that took it
// in, and the screen size whenever it changed. Numbers read back to the same bits.
//
//   twindle input log 1
//   seed 42
//   0 step 0.016666666666666666
//   0 screen 540 960 1
//   0 pointer mouse down 270 480 0 left
//   1 step 0.017
//   1 key LeftCtrl down
//
// Frames are numbered from 0, each one's step line first; blank lines and lines starting with
// '#' are skipped.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/storage/file_system.h"

namespace engine {

inline constexpr std::string_view kInputLogHeader = "twindle input log 1";

// "Input log <file> line <n>: <reason>", or why the file could not be read.
class InputLogError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct InputLogScreen {
  int width = 0;
  int height = 0;
  float pixelScale = 1.0f;
  bool operator==(const InputLogScreen&) const = default;
};

struct InputLogFrame {
  // Engine-clock seconds the frame covers.
  double step = 0.0;
  // Set when the screen changed before this frame's input.
  std::optional<InputLogScreen> screen;
  std::vector<InputEvent> events;
};

struct InputLog {
  // The seed of the run's random streams.
  std::optional<std::uint64_t> seed;
  // Frame N at index N.
  std::vector<InputLogFrame> frames;
};

// Writes the lines as they come; the caller flushes.
class InputLogWriter {
 public:
  explicit InputLogWriter(std::ostream& out) : out(out) {}

  void WriteHeader(std::optional<std::uint64_t> seed);
  void WriteStep(std::int64_t frame, double step);
  void WriteScreen(std::int64_t frame, const InputLogScreen& screen);
  void WriteEvent(std::int64_t frame, const InputEvent& event);

 private:
  std::ostream& out;
};

[[nodiscard]] std::string FormatInputLog(const InputLog& log);
// `fileName` names the log in messages. Throws InputLogError naming the line.
[[nodiscard]] InputLog ParseInputLog(std::string_view text, std::string_view fileName);
// Throws InputLogError, also when the file is missing or cannot be read.
[[nodiscard]] InputLog ReadInputLog(IFileSystem& files, const std::filesystem::path& path);

}  // namespace engine
