/*
 * Writes a run's input as text lines and parses such text back into frames. Formatting walks an
 * InputLog through the writer. Reading checks the header line, then feeds every further line to a
 * parser that adds a frame at each step line and attaches screens and events to the newest frame.
 * A fault inside a line travels as a LineError until ParseInputLog puts the file name and line
 * number in front.
 */
#include "engine/loop/input_log.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <sstream>

#include <fmt/core.h>

#include "engine/input/input_event_text.h"

namespace engine {

namespace {

// A line's fault, before the file and line are put in front.
class LineError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole text has to be the number: "12x" stops before the x and is refused, as are empty text,
// a leading plus sign and values out of the type's range.
template <typename Number>
Number ParseNumber(std::string_view text, std::string_view what) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw LineError(fmt::format("bad {} \"{}\"", what, text));
  }
  return value;
}

// The first field and the rest of the line, without the spaces between them.
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view text) {
  // For example "0 step 0.5" splits into "0" and "step 0.5"; blank text gives two empty views.
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start);
  // A last field has no space after it, and the search then returns npos; the minimum turns that
  // into the text's length, which leaves an empty rest.
  const std::size_t end = std::min(text.find_first_of(" \t"), text.size());
  std::string_view rest = text.substr(end);
  const std::size_t restStart = rest.find_first_not_of(" \t");
  rest = restStart == std::string_view::npos ? std::string_view() : rest.substr(restStart);
  return {text.substr(0, end), rest};
}

// Builds the log line by line. A step line opens the next frame, and screen and event lines must
// name the frame opened last, so frames cannot be skipped, repeated or returned to.
class Parser {
 public:
  void Line(std::string_view text) {
    const auto [first, rest] = SplitFirst(text);
    if (first.empty() || first.starts_with('#')) return;
    if (first == "seed") {
      Seed(rest);
      return;
    }
    const auto frame = ParseNumber<std::int64_t>(first, "frame number");
    const auto [what, details] = SplitFirst(rest);
    if (what == "step") {
      Step(frame, details);
    } else if (what == "screen") {
      Screen(CurrentFrame(frame), details);
    } else {
      // Looked up before the event is parsed, so a wrong frame number is reported ahead of bad
      // event text.
      InputLogFrame& current = CurrentFrame(frame);
      try {
        // Takes the rest from `what` onwards, because that first word is part of the event's own
        // text.
        current.events.push_back(ParseInputEvent(rest));
      } catch (const InputEventTextError& error) {
        throw LineError(error.what());
      }
    }
  }

  // Moves the log out, so this is the parser's last call.
  InputLog Take() { return std::move(log); }

 private:
  void Seed(std::string_view rest) {
    if (!log.frames.empty()) throw LineError("the seed belongs before the first frame");
    if (log.seed) throw LineError("a second seed");
    log.seed = ParseNumber<std::uint64_t>(rest, "seed");
  }

  void Step(std::int64_t frame, std::string_view rest) {
    // The number of frames read so far is the number the next one must carry: after frames 0 and 1
    // only 2 is accepted.
    const auto expected = static_cast<std::int64_t>(log.frames.size());
    if (frame != expected) {
      throw LineError(fmt::format("the step of frame {} where frame {} was due", frame, expected));
    }
    const auto step = ParseNumber<double>(rest, "time step");
    // The number parser also reads "inf" and "nan", so they are refused here; a step of zero is
    // allowed.
    if (!std::isfinite(step) || step < 0.0) {
      throw LineError(fmt::format("bad time step \"{}\"", rest));
    }
    log.frames.push_back({.step = step});
  }

  void Screen(InputLogFrame& frame, std::string_view rest) {
    if (frame.screen) throw LineError("a second screen line for one frame");
    const auto [width, afterWidth] = SplitFirst(rest);
    // The scale gets all the text after the height, so a surplus fourth field makes its parsing
    // fail.
    const auto [height, scale] = SplitFirst(afterWidth);
    InputLogScreen screen{.width = ParseNumber<int>(width, "screen width"),
                          .height = ParseNumber<int>(height, "screen height"),
                          .pixelScale = ParseNumber<float>(scale, "pixel scale")};
    if (screen.width < 1 || screen.height < 1 || !std::isfinite(screen.pixelScale) ||
        screen.pixelScale <= 0.0f) {
      throw LineError(fmt::format("bad screen \"{}\"", rest));
    }
    frame.screen = screen;
  }

  InputLogFrame& CurrentFrame(std::int64_t frame) {
    if (log.frames.empty()) throw LineError(fmt::format("frame {} before its step line", frame));
    const auto current = static_cast<std::int64_t>(log.frames.size()) - 1;
    if (frame != current) {
      throw LineError(fmt::format("frame {} inside frame {}", frame, current));
    }
    // The reference holds only until the next step line, which may reallocate the vector.
    return log.frames.back();
  }

  InputLog log;
};

}  // namespace

void InputLogWriter::WriteHeader(std::optional<std::uint64_t> seed) {
  out << kInputLogHeader << '\n';
  if (seed) out << "seed " << *seed << '\n';
}

void InputLogWriter::WriteStep(std::int64_t frame, double step) {
  // Plain {} formatting gives the shortest decimal that reads back to the same double, which keeps
  // a replayed step identical.
  out << fmt::format("{} step {}\n", frame, step);
}

void InputLogWriter::WriteScreen(std::int64_t frame, const InputLogScreen& screen) {
  out << fmt::format("{} screen {} {} {}\n", frame, screen.width, screen.height, screen.pixelScale);
}

void InputLogWriter::WriteEvent(std::int64_t frame, const InputEvent& event) {
  out << frame << ' ' << FormatInputEvent(event) << '\n';
}

std::string FormatInputLog(const InputLog& log) {
  std::ostringstream text;
  InputLogWriter writer(text);
  writer.WriteHeader(log.seed);
  for (std::size_t index = 0; index < log.frames.size(); ++index) {
    const auto frame = static_cast<std::int64_t>(index);
    writer.WriteStep(frame, log.frames[index].step);
    if (log.frames[index].screen) writer.WriteScreen(frame, *log.frames[index].screen);
    for (const InputEvent& event : log.frames[index].events)
      writer.WriteEvent(frame, event);
  }
  return std::move(text).str();
}

InputLog ParseInputLog(std::string_view text, std::string_view fileName) {
  Parser parser;
  std::size_t lineNumber = 0;
  // The second condition lets empty text through once, so that an empty file fails the header
  // check instead of passing as a log without frames.
  while (!text.empty() || lineNumber == 0) {
    ++lineNumber;
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // A last line without a newline has its end at the text's size; the minimum keeps the cut from
    // going one past it.
    text.remove_prefix(std::min(end + 1, text.size()));
    // Lets logs with Windows line ends through, the header line included.
    if (line.ends_with('\r')) line.remove_suffix(1);
    try {
      if (lineNumber > 1) {
        parser.Line(line);
      } else if (line != kInputLogHeader) {
        throw LineError(fmt::format("expected \"{}\"", kInputLogHeader));
      }
    } catch (const LineError& error) {
      throw InputLogError(
          fmt::format("Input log {} line {}: {}", fileName, lineNumber, error.what()));
    }
  }
  return parser.Take();
}

InputLog ReadInputLog(IFileSystem& files, const std::filesystem::path& path) {
  std::optional<std::string> text;
  try {
    text = files.ReadFile(path);
  } catch (const FileSystemError& error) {
    throw InputLogError(
        fmt::format("Cannot read the input log {}: {}", path.string(), error.what()));
  }
  // An empty optional is a missing file; a file that exists but holds nothing goes on to the
  // header check.
  if (!text)
    throw InputLogError(fmt::format("Cannot read the input log {}: no such file", path.string()));
  return ParseInputLog(*text, path.string());
}

}  // namespace engine
