#pragma once

// Rich-text tags as log messages carry them: <color=name|#rrggbb|#rrggbbaa>…</color>, <b>…</b>,
// <i>…</i>, <size=N>…</size>. Anything else that looks like a tag ("List<int>", "<color=>") is
// ordinary text; a closing tag with nothing open is dropped. Safe on any bytes, linear time.

#include <string>
#include <string_view>

namespace engine {

// Colours become 24-bit ANSI colours, bold and italic their ANSI styles; size has no terminal
// form and is dropped. A closing tag brings back the styles still open around it.
[[nodiscard]] std::string RichTextToAnsi(std::string_view text);
// Removes the recognised tags and keeps everything else.
[[nodiscard]] std::string StripRichText(std::string_view text);

}  // namespace engine
