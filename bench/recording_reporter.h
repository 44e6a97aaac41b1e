#pragma once

// A display reporter that passes everything on to the one --benchmark_format chose and keeps the
// real time per iteration of each benchmark, so that a program can print a ratio between a
// measurement and its baseline once the run is over.

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/core.h>

namespace bench {

class RecordingReporter final : public benchmark::BenchmarkReporter {
 public:
  explicit RecordingReporter(benchmark::BenchmarkReporter& display) : display(display) {}

  bool ReportContext(const Context& context) override { return display.ReportContext(context); }

  void ReportRuns(const std::vector<Run>& reports) override {
    for (const Run& run : reports)
      Record(run);
    display.ReportRuns(reports);
  }

  void Finalize() override { display.Finalize(); }

  // Mean over every repetition, in seconds; none when the benchmark did not run (filtered out,
  // failed, or only its aggregates were reported).
  [[nodiscard]] std::optional<double> SecondsPerIteration(std::string_view functionName) const {
    const auto found = totals.find(functionName);
    if (found == totals.end() || found->second.iterations <= 0) return std::nullopt;
    return found->second.seconds / static_cast<double>(found->second.iterations);
  }

  // Prints "ratio <label>: X.XX" when both benchmarks ran, nothing otherwise. Beside console
  // output it goes to the same stream; beside JSON or CSV it goes to the error stream so that
  // the machine-read output stays well formed.
  void PrintRatio(std::string_view label, std::string_view numerator,
                  std::string_view denominator) const {
    const std::optional<double> top = SecondsPerIteration(numerator);
    const std::optional<double> bottom = SecondsPerIteration(denominator);
    if (!top || !bottom || *bottom <= 0.0) return;
    const bool console = dynamic_cast<const benchmark::ConsoleReporter*>(&display) != nullptr;
    std::ostream& out = console ? display.GetOutputStream() : display.GetErrorStream();
    out << fmt::format("ratio {}: {:.2f}\n", label, *top / *bottom) << std::flush;
  }

 private:
  struct Total {
    double seconds = 0.0;
    benchmark::IterationCount iterations = 0;
  };

  void Record(const Run& run) {
    if (run.error_occurred || run.run_type != Run::RT_Iteration) return;
    // The bare function name: arguments and /real_time suffixes do not change what was measured.
    Total& total = totals[run.run_name.function_name];
    total.seconds += run.real_accumulated_time;
    total.iterations += run.iterations;
  }

  benchmark::BenchmarkReporter& display;
  std::map<std::string, Total, std::less<>> totals;
};

struct Ratio {
  std::string_view label;
  std::string_view numerator;
  std::string_view denominator;
};

// Runs the benchmarks the flags select (after benchmark::Initialize) and then prints `ratios`.
inline void RunWithRatios(std::initializer_list<Ratio> ratios) {
  // The library hands over a reporter it does not free.
  const std::unique_ptr<benchmark::BenchmarkReporter> display(
      benchmark::CreateDefaultDisplayReporter());
  RecordingReporter reporter(*display);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const Ratio& ratio : ratios) {
    reporter.PrintRatio(ratio.label, ratio.numerator, ratio.denominator);
  }
}

}  // namespace bench
