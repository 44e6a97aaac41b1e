/*
 * Builds the text of one console line, and decides whether that line may carry colour. The level
 * word is coloured here, while the message goes through the rich-text functions, which either
 * translate its tags or strip them.
 */
#include "engine/log/log_console_format.h"

#include "engine/log/rich_text.h"

namespace engine {
namespace {

// Plain SGR colours so the level word follows the terminal's own palette.
[[nodiscard]] std::string_view LevelColour(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return {};
    case LogLevel::Info: return {};
    case LogLevel::Warning: return "\x1b[33m";
    case LogLevel::Error: return "\x1b[31m";
  }
  return {};
}

}  // namespace

std::string FormatConsoleLine(LogLevel level, std::string_view message, bool colours) {
  const std::string_view name = LogLevelName(level);
  std::string line;
  // The 16 spare bytes cover brackets and space (3), a level colour (5) and a reset (4). Colour
  // tags in the message may still outgrow this.
  line.reserve(message.size() + name.size() + 16);
  line += '[';
  const std::string_view colour = colours ? LevelColour(level) : std::string_view{};
  if (colour.empty()) {
    line += name;
  } else {
    line += colour;
    line += name;
    line += "\x1b[0m";
  }
  line += "] ";
  line += colours ? RichTextToAnsi(message) : StripRichText(message);
  return line;
}

bool ConsoleColoursOn(ConsoleColours setting, bool stderrIsTerminal, bool noColourSet) {
  switch (setting) {
    case ConsoleColours::Always: return true;
    case ConsoleColours::Never: return false;
    case ConsoleColours::Auto: return stderrIsTerminal && !noColourSet;
  }
  return false;
}

}  // namespace engine
