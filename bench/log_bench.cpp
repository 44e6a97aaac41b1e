// The price of flushing the log file on every info line, so that a kill -9 loses nothing: one
// info line through the engine's log, and the same line through a logger built like the log's
// file sink, flushed on every line and, as the baseline, only on warnings.

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include <benchmark/benchmark.h>
#include <spdlog/logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/rotating_file_sink.h>

#include "engine/log/log.h"
#include "recording_reporter.h"

namespace {

// As the log's file sink has them.
constexpr std::size_t kMaxFileBytes = 5 * 1024 * 1024;
constexpr std::size_t kOldFilesKept = 3;
constexpr const char* kFilePattern = "%Y-%m-%d %H:%M:%S.%e [%l] %v";

// A fresh folder for the log files, removed at exit.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "twindle-bench-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) {
      throw std::system_error(errno, std::generic_category(), "Cannot create " + name);
    }
    path = name;
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }

  [[nodiscard]] std::filesystem::path At(std::string_view name) const { return path / name; }

 private:
  std::filesystem::path path;
};

TemporaryFolder& Folder() {
  static TemporaryFolder folder;
  return folder;
}

std::shared_ptr<spdlog::logger> FileLogger(std::string_view fileName,
                                           spdlog::level::level_enum flushLevel) {
  auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(Folder().At(fileName).string(),
                                                                     kMaxFileBytes, kOldFilesKept);
  sink->set_formatter(std::make_unique<spdlog::pattern_formatter>(kFilePattern));
  auto logger = std::make_shared<spdlog::logger>("bench", std::move(sink));
  logger->set_level(spdlog::level::info);
  logger->flush_on(flushLevel);
  return logger;
}

void BM_EngineLogInfoLine(benchmark::State& state) {
  engine::log::Configure({.console = false, .filePath = Folder().At("engine.log")});
  int frame = 0;
  for (auto _ : state)
    engine::log::Info("Scene <color=green>Game</color> loaded on frame {}", ++frame);
  engine::log::Configure({.console = false});
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EngineLogInfoLine);

void BM_SpdlogInfoLineFlushed(benchmark::State& state) {
  const auto logger = FileLogger("flushed.log", spdlog::level::info);
  int frame = 0;
  for (auto _ : state)
    logger->info("Scene <color=green>Game</color> loaded on frame {}", ++frame);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpdlogInfoLineFlushed);

// Baseline: the same line into the same kind of file, left in the stream's buffer.
void BM_BaselineSpdlogInfoLineUnflushed(benchmark::State& state) {
  const auto logger = FileLogger("unflushed.log", spdlog::level::warn);
  int frame = 0;
  for (auto _ : state)
    logger->info("Scene <color=green>Game</color> loaded on frame {}", ++frame);
  logger->flush();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BaselineSpdlogInfoLineUnflushed);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::RunWithRatios({{"info line flushed / unflushed", "BM_SpdlogInfoLineFlushed",
                         "BM_BaselineSpdlogInfoLineUnflushed"},
                        {"engine log info line / flushed logger", "BM_EngineLogInfoLine",
                         "BM_SpdlogInfoLineFlushed"}});
  benchmark::Shutdown();
  return 0;
}
