#pragma once

// An authoring grid, one text file per figure:
//
//   # comment lines and blank lines are skipped
//   name: Cat
//   colors:
//     o #E8A25C
//     k #3B2A20
//   grid:
//     .o..|..o.
//     ooo|ooooo
//
// Each grid row lists its cells from the left ('.' is empty, any other character a colour of the
// palette) and one '|' where the row is cut: the cells before it belong to the left half. The
// cut must not be straight, so that only the true partner fits.

#include <stdexcept>
#include <string_view>

#include "game/gathered_figure_generation_data.h"

namespace twindle {

class FigureGridError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws FigureGridError naming the template and, where there is one, the row (from 1).
[[nodiscard]] GatheredFigureGenerationData ParseFigureGrid(std::string_view text);

// An emoji's grid: the same file without cut marks, named "Emoji_<name>".
[[nodiscard]] GatheredFigureGenerationData ParseEmojiGrid(std::string_view text);

}  // namespace twindle
