#pragma once

// Records the log lines written while it is alive, so tests can assert on exact text.

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/log.h"

namespace support {

struct LogLine {
  engine::LogLevel level;
  std::string text;

  bool operator==(const LogLine&) const = default;
};

// The log as every test run starts with it: console only when TWINDLE_TEST_LOG=1.
[[nodiscard]] engine::LogConfig TestLogConfig();

// gtest prints a LogLine as {warning, "text"}.
void PrintTo(const LogLine& line, std::ostream* out);

// Attached on construction, detached on destruction. Lines from any thread, in arrival order,
// with tags as written.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();

  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] std::vector<LogLine> Lines() const;
  // True when one line has exactly this level and text.
  [[nodiscard]] bool Contains(engine::LogLevel level, std::string_view text) const;
  [[nodiscard]] std::vector<std::string> Texts(engine::LogLevel level) const;
  void Clear();

 private:
  class MemorySink;

  std::shared_ptr<MemorySink> sink;
};

}  // namespace support
