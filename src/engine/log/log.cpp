#include "engine/log/log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <spdlog/logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <unistd.h>

#include "engine/log/log_console_format.h"

namespace engine {
namespace {

constexpr std::size_t kMaxFileBytes = 5 * 1024 * 1024;
// Old files kept beside the current one: twindle.1.log … twindle.3.log.
constexpr std::size_t kOldFilesKept = 3;
constexpr const char* kFilePattern = "%Y-%m-%d %H:%M:%S.%e [%l] %v";

[[nodiscard]] spdlog::level::level_enum ToSpdlog(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::err;
}

[[nodiscard]] LogLevel FromSpdlog(spdlog::level::level_enum level) {
  if (level == spdlog::level::warn) return LogLevel::Warning;
  if (level >= spdlog::level::err) return LogLevel::Error;
  if (level <= spdlog::level::debug) return LogLevel::Debug;
  return LogLevel::Info;
}

[[nodiscard]] std::string_view Payload(const spdlog::details::log_msg& record) {
  return {record.payload.data(), record.payload.size()};
}

class ConsoleSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit ConsoleSink(bool colours) : colours(colours) { set_level(spdlog::level::info); }

 protected:
  void sink_it_(const spdlog::details::log_msg& record) override {
    std::string line = FormatConsoleLine(FromSpdlog(record.level), Payload(record), colours);
    line += '\n';
    // One write per record, so lines from other threads never land inside it.
    std::fwrite(line.data(), 1, line.size(), stderr);
  }

  void flush_() override { std::fflush(stderr); }

 private:
  bool colours;
};

// Hands records to the ILogSinks. Its mutex serialises them, and Detach waits for a record
// in flight, so a detached sink is never called again.
class AttachedSinks final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  void Attach(std::shared_ptr<ILogSink> sink) {
    if (!sink) return;
    const std::lock_guard lock(mutex_);
    if (std::find(sinks.begin(), sinks.end(), sink) != sinks.end()) return;
    sinks.push_back(std::move(sink));
  }

  void Detach(const std::shared_ptr<ILogSink>& sink) {
    const std::lock_guard lock(mutex_);
    std::erase(sinks, sink);
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& record) override {
    const LogLevel level = FromSpdlog(record.level);
    for (const std::shared_ptr<ILogSink>& sink : sinks)
      sink->Write(level, Payload(record));
  }

  void flush_() override {}

 private:
  std::vector<std::shared_ptr<ILogSink>> sinks;
};

[[nodiscard]] bool ColoursWanted(ConsoleColours setting) {
  return ConsoleColoursOn(setting, ::isatty(STDERR_FILENO) == 1,
                          std::getenv("NO_COLOR") != nullptr);
}

[[nodiscard]] std::runtime_error CannotOpen(const std::filesystem::path& path,
                                            std::string_view reason) {
  return std::runtime_error(fmt::format("Cannot open log file {}: {}", path.string(), reason));
}

// Opening it ourselves first gives the plain reason, and skips the library's retries with
// sleeps in between.
void ProveWritable(const std::filesystem::path& path) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (descriptor < 0) throw CannotOpen(path, std::generic_category().message(errno));
  ::close(descriptor);
}

[[nodiscard]] spdlog::sink_ptr MakeFileSink(const std::filesystem::path& path) {
  ProveWritable(path);
  try {
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path.string(), kMaxFileBytes,
                                                                       kOldFilesKept);
    sink->set_formatter(std::make_unique<spdlog::pattern_formatter>(kFilePattern));
    return sink;
  } catch (const spdlog::spdlog_ex& error) {
    throw CannotOpen(path, error.what());
  }
}

[[nodiscard]] std::shared_ptr<spdlog::logger> MakeLogger(std::vector<spdlog::sink_ptr> sinks) {
  auto logger = std::make_shared<spdlog::logger>("twindle", sinks.begin(), sinks.end());
  logger->set_level(spdlog::level::debug);
  // A kill -9 or an abort must not lose a line, the start line with its seed above all.
  logger->flush_on(spdlog::level::debug);
  return logger;
}

class LogState {
 public:
  // Until Configure runs, the console is on so that early errors are seen.
  LogState()
      : logger(MakeLogger(
            {std::make_shared<ConsoleSink>(ColoursWanted(ConsoleColours::Auto)), attached})) {}

  ~LogState() { Logger()->flush(); }

  LogState(const LogState&) = delete;
  LogState& operator=(const LogState&) = delete;

  // Builds every new sink before touching the current ones: a failure leaves the old setup.
  void Configure(const LogConfig& config) {
    std::vector<spdlog::sink_ptr> sinks;
    if (config.console)
      sinks.push_back(std::make_shared<ConsoleSink>(ColoursWanted(config.consoleColours)));
    if (!config.filePath.empty()) sinks.push_back(MakeFileSink(config.filePath));
    sinks.push_back(attached);
    std::shared_ptr<spdlog::logger> replacement = MakeLogger(std::move(sinks));
    std::shared_ptr<spdlog::logger> previous;
    {
      const std::lock_guard lock(mutex);
      previous = std::exchange(logger, std::move(replacement));
    }
    previous->flush();
  }

  [[nodiscard]] std::shared_ptr<spdlog::logger> Logger() {
    const std::lock_guard lock(mutex);
    return logger;
  }

  [[nodiscard]] AttachedSinks& Attached() { return *attached; }

 private:
  std::shared_ptr<AttachedSinks> attached = std::make_shared<AttachedSinks>();
  std::mutex mutex;
  // Swapped whole by Configure; a writer keeps its copy alive for the record it is writing.
  std::shared_ptr<spdlog::logger> logger;
};

[[nodiscard]] LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "unknown";
}

namespace log {

void Configure(const LogConfig& config) {
  State().Configure(config);
}

void Flush() {
  State().Logger()->flush();
}

void Attach(std::shared_ptr<ILogSink> sink) {
  State().Attached().Attach(std::move(sink));
}

void Detach(const std::shared_ptr<ILogSink>& sink) {
  State().Attached().Detach(sink);
}

void Write(LogLevel level, std::string_view message) {
  State().Logger()->log(ToSpdlog(level), spdlog::string_view_t(message.data(), message.size()));
}

}  // namespace log
}  // namespace engine
