/*
 * Replaces every newline marker in a value with a carriage return and line feed, copying the text
 * between markers unchanged.
 */
#include "configs/config_value_wrapper.h"

namespace corvane {

std::string PreprocessNewlines(std::string_view value) {
  constexpr std::string_view kMarker = "<NEWLINE>";
  std::string result;
  result.reserve(value.size());
  std::size_t start = 0;
  while (true) {
    const std::size_t found = value.find(kMarker, start);
    if (found == std::string_view::npos) break;
    result.append(value.substr(start, found - start));
    result.append("\r\n");
    // A marker found at 1 is nine characters long, so the scan resumes at 10.
    start = found + kMarker.size();
  }
  result.append(value.substr(start));
  return result;
}

}  // namespace corvane
