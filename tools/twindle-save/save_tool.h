#pragma once

// twindle-save: decrypt a save to indented JSON, pack JSON into a save, inspect a save.

#include <iosfwd>
#include <span>

namespace twindle {

inline constexpr int kSaveToolUnreadable = 1;
inline constexpr int kSaveToolUsage = 2;

// The exit code: 0, kSaveToolUnreadable with a one-line reason on `err` for a file that cannot
// be read (or written), kSaveToolUsage for bad arguments.
[[nodiscard]] int RunSaveTool(std::span<char*> arguments, std::ostream& out, std::ostream& err);

}  // namespace twindle
