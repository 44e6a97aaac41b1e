/*
 * Copies log lines into a memory sink that stays attached to the log while a LogCapture lives. A
 * mutex guards the sink's list, since other threads may log while the test reads, and the queries
 * work on a copy taken under that lock.
 */
#include "support/log_capture.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <ostream>

#include <gtest/gtest.h>

namespace support {

engine::LogConfig TestLogConfig() {
  const char* verbose = std::getenv("TWINDLE_TEST_LOG");
  // Only the first character counts: "1" and "10" turn the console on, while "true", an empty
  // value or no variable leaves it off.
  return {.console = verbose != nullptr && *verbose == '1'};
}

class LogCapture::MemorySink final : public engine::ILogSink {
 public:
  void Write(engine::LogLevel level, std::string_view message) override {
    const std::lock_guard lock(mutex);
    // Stores its own copy of the text, since a view does not keep the caller's characters alive.
    lines.push_back({level, std::string(message)});
  }

  [[nodiscard]] std::vector<LogLine> Lines() const {
    const std::lock_guard lock(mutex);
    return lines;
  }

  void Clear() {
    const std::lock_guard lock(mutex);
    lines.clear();
  }

 private:
  mutable std::mutex mutex;
  std::vector<LogLine> lines;
};

void PrintTo(const LogLine& line, std::ostream* out) {
  *out << '{' << engine::LogLevelName(line.level) << ", " << testing::PrintToString(line.text)
       << '}';
}

LogCapture::LogCapture() : sink(std::make_shared<MemorySink>()) {
  engine::log::Attach(sink);
}

LogCapture::~LogCapture() {
  engine::log::Detach(sink);
}

std::vector<LogLine> LogCapture::Lines() const {
  return sink->Lines();
}

bool LogCapture::Contains(engine::LogLevel level, std::string_view text) const {
  const std::vector<LogLine> lines = sink->Lines();
  return std::any_of(lines.begin(), lines.end(),
                     [&](const LogLine& line) { return line.level == level && line.text == text; });
}

std::vector<std::string> LogCapture::Texts(engine::LogLevel level) const {
  std::vector<std::string> texts;
  for (const LogLine& line : sink->Lines()) {
    if (line.level == level) texts.push_back(line.text);
  }
  return texts;
}

void LogCapture::Clear() {
  // The sink stays attached, so lines logged after this are recorded again.
  sink->Clear();
}

}  // namespace support
