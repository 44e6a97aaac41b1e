#pragma once

// Date-times in saves: whole milliseconds since 1970-01-01T00:00:00Z, always UTC, covering the
// years 0001 to 9999. A 64-bit millisecond count holds that range many times over, where the
// system clock's nanoseconds end in 2262.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;
using TimeSpan = std::chrono::milliseconds;

// 0001-01-01T00:00:00.000Z, the smallest date-time a save holds ("none ever happened").
inline constexpr DateTime kMinDateTime{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};
// 9999-12-31T23:59:59.999Z.
inline constexpr DateTime kMaxDateTime{std::chrono::sys_days{std::chrono::year{9999} / 12 / 31} +
                                       std::chrono::hours(24) - std::chrono::milliseconds(1)};

[[nodiscard]] constexpr bool IsSaveDateTime(DateTime value) {
  return value >= kMinDateTime && value <= kMaxDateTime;
}

[[nodiscard]] constexpr DateTime DateTimeFromMilliseconds(std::int64_t milliseconds) {
  return DateTime{std::chrono::milliseconds(milliseconds)};
}

[[nodiscard]] constexpr std::int64_t Milliseconds(DateTime value) {
  return value.time_since_epoch().count();
}

// The whole milliseconds of a system clock reading (rounded down).
[[nodiscard]] DateTime ToDateTime(std::chrono::system_clock::time_point time);

// "2026-12-20T10:11:12.345Z". Throws std::out_of_range outside the years 0001 to 9999.
[[nodiscard]] std::string FormatIso8601(DateTime value);

// Reads "YYYY-MM-DDTHH:MM:SS", optionally followed by a fraction of a second (digits past the
// millisecond are dropped) and "Z" or an offset "+HH:MM" / "-HH:MM". Text without a zone is
// taken as UTC. None for anything else, and for results outside the years 0001 to 9999.
[[nodiscard]] std::optional<DateTime> ParseIso8601(std::string_view text);

}  // namespace corvane
