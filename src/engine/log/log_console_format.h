#pragma once

// Internal to the log: how the console sink shows a record, apart from the terminal it goes to.

#include <string>
#include <string_view>

#include "engine/log/log.h"

namespace engine {

// "[warning] text" without the line end. With colours the tags become ANSI colours and the
// level word is coloured (warning yellow, error red); without, the tags are stripped.
[[nodiscard]] std::string FormatConsoleLine(LogLevel level, std::string_view message, bool colours);

// Auto means colours on a terminal unless NO_COLOR is set (to anything).
[[nodiscard]] bool ConsoleColoursOn(ConsoleColours setting, bool stderrIsTerminal,
                                    bool noColourSet);

}  // namespace engine
