#pragma once

// When this process started, by the kernel's own record: the program's clocks start later, after
// the loader, the libraries' initialisers and everything before the first line of code.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// The start time in /proc/<pid>/stat (field 22: clock ticks since boot). The command name before
// it is in parentheses and may hold spaces and parentheses itself, so fields count from the last
// ')'. None when the line does not have the field.
[[nodiscard]] std::optional<std::uint64_t> ParseStartTicks(std::string_view stat);

// How long this process has been running. The kernel keeps the start in clock ticks (10 ms on
// most systems), rounded down, so this errs long by at most one tick. None where /proc cannot
// tell.
[[nodiscard]] std::optional<std::chrono::nanoseconds> TimeSinceProcessStart();

// The steady clock's reading when this process started, or now where the kernel cannot tell.
[[nodiscard]] std::chrono::steady_clock::time_point ProcessStartTime();

}  // namespace engine
