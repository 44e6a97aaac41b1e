#include "engine/os/process_start.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace engine {

namespace {

// Field 22 counted from 1, where field 2 is the command name and field 3 the first after it.
constexpr int kFieldsAfterName = 22 - 3;

std::optional<std::string> ReadOwnStat() {
  std::ifstream file("/proc/self/stat");
  if (!file) return std::nullopt;
  std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) return std::nullopt;
  return text;
}

std::optional<std::chrono::nanoseconds> BootClockNow() {
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

std::optional<std::uint64_t> ParseStartTicks(std::string_view stat) {
  const std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string_view::npos) return std::nullopt;
  std::string_view rest = stat.substr(nameEnd + 1);
  for (int field = 0; field <= kFieldsAfterName; ++field) {
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(start);
    const std::size_t end = std::min(rest.find_first_of(" \n"), rest.size());
    if (field < kFieldsAfterName) {
      rest.remove_prefix(end);
      continue;
    }
    std::uint64_t ticks = 0;
    const char* last = rest.data() + end;
    const auto [stop, error] = std::from_chars(rest.data(), last, ticks);
    if (error != std::errc() || stop != last) return std::nullopt;
    return ticks;
  }
  return std::nullopt;
}

std::optional<std::chrono::nanoseconds> TimeSinceProcessStart() {
  const std::optional<std::string> stat = ReadOwnStat();
  if (!stat) return std::nullopt;
  const std::optional<std::uint64_t> ticks = ParseStartTicks(*stat);
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  // Read after the stat line, so that the difference cannot come out negative.
  const std::optional<std::chrono::nanoseconds> now = BootClockNow();
  if (!ticks || ticksPerSecond <= 0 || !now) return std::nullopt;
  // Seconds and remainder apart, so that no tick count overflows on the way to nanoseconds.
  const auto perSecond = static_cast<std::uint64_t>(ticksPerSecond);
  const auto started = std::chrono::seconds(*ticks / perSecond) +
                       std::chrono::nanoseconds((*ticks % perSecond) * 1'000'000'000 / perSecond);
  // The start is in the boot clock's ticks; a later reading before it means the clocks disagree.
  if (started > *now) return std::nullopt;
  return *now - started;
}

std::chrono::steady_clock::time_point ProcessStartTime() {
  const auto now = std::chrono::steady_clock::now();
  const std::optional<std::chrono::nanoseconds> running = TimeSinceProcessStart();
  if (!running) return now;
  return now - std::chrono::duration_cast<std::chrono::steady_clock::duration>(*running);
}

}  // namespace engine
