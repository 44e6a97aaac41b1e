#pragma once

// Glyph widths of the font labels are drawn with (DejaVu Sans), from a table generated out of
// the font's own tables: wrapping and alignment read them without opening the font, so that a
// headless run lays text out exactly as the window does.

#include <string_view>

namespace engine::ui {

class FontMetrics {
 public:
  // A character the table lacks is this wide, as a share of the font size.
  static constexpr float kFallbackAdvance = 0.55f;

  // As shares of the font size.
  [[nodiscard]] static float Advance(char32_t character);
  [[nodiscard]] static float Kerning(char32_t previous, char32_t next);
  // The pen advance of one line of UTF-8 text, kerned, in the units of `fontSize`.
  [[nodiscard]] static float LineWidth(std::string_view line, float fontSize);
};

}  // namespace engine::ui
