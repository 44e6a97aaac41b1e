#pragma once

// Rich-text tags as log messages carry them: <color=name|#rrggbb|#rrggbbaa>…</color>, <b>…</b>,
// <i>…</i>, <size=N>…</size>. Anything else that looks like a tag ("List<int>", "<color=>") is
// ordinary text; a closing tag with nothing open is dropped. Safe on any bytes, linear time.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Colours become 24-bit ANSI colours, bold and italic their ANSI styles; size has no terminal
// form and is dropped. A closing tag brings back the styles still open around it.
[[nodiscard]] std::string RichTextToAnsi(std::string_view text);
// Removes the recognised tags and keeps everything else.
[[nodiscard]] std::string StripRichText(std::string_view text);

struct RichTextRun {
  std::string text;
  // Red, green, blue and alpha, 0 to 255; none outside every colour tag.
  std::optional<std::array<std::uint8_t, 4>> colour;
  bool bold = false;
};

// The text without its tags, cut where its colour or boldness changes; empty runs are left out.
// Joined, the runs' texts are StripRichText's result.
[[nodiscard]] std::vector<RichTextRun> SplitRichText(std::string_view text);

}  // namespace engine
