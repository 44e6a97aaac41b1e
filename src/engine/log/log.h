#pragma once

// The engine's log. Records keep their rich-text colour tags ("<color=blue>{}</color>") as
// written; each sink decides how to show them. Callers see only fmt, never the logging library.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/core.h>

namespace engine {

// Debug lines go to the log file and the attached sinks, not to the console.
enum class LogLevel { Debug, Info, Warning, Error };

[[nodiscard]] std::string_view LogLevelName(LogLevel level);

// A destination for log records. Called from any thread, one record at a time, with the
// message's tags as written. Write must not log itself: the record in flight holds the lock.
class ILogSink {
 public:
  virtual ~ILogSink() = default;
  virtual void Write(LogLevel level, std::string_view message) = 0;
};

enum class ConsoleColours { Auto, Always, Never };

struct LogConfig {
  bool console = true;
  ConsoleColours consoleColours = ConsoleColours::Auto;
  // Empty: no log file.
  std::filesystem::path filePath;
};

namespace log {

// Replaces the console and file sinks; attached sinks stay. Throws std::runtime_error
// ("Cannot open log file <path>: <reason>") when the log file cannot be opened, and then keeps
// the previous setup. The file is appended to and rotates at 5 MiB, keeping three old files;
// every line is flushed to it as it is logged.
void Configure(const LogConfig& config);
void Flush();

// Attaching a sink twice delivers once. After Detach returns the sink is not called again.
void Attach(std::shared_ptr<ILogSink> sink);
void Detach(const std::shared_ptr<ILogSink>& sink);

void Write(LogLevel level, std::string_view message);

template <typename... Args>
void Debug(fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
}

template <typename... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}

template <typename... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}

template <typename... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace log
}  // namespace engine
