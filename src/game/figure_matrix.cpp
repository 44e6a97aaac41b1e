/*
 * Copies rows of uneven length into one flat grid, row after row, and reads single cells back from
 * it.
 */
#include "game/figure_matrix.h"

#include <algorithm>

namespace twindle {

void FigureMatrix::Rebuild(std::int32_t newWidth, std::int32_t newHeight) {
  width = std::max(newWidth, 0);
  height = std::max(newHeight, 0);
  // Zeros first, so that cells beyond a short or absent row stay empty. At width 3, cell (2, 1)
  // lands at index 1 * 3 + 2 = 5.
  values.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  for (std::int32_t y = 0; y < height && static_cast<std::size_t>(y) < rows.size(); ++y) {
    const std::vector<std::int32_t>& row = rows[static_cast<std::size_t>(y)].row;
    for (std::int32_t x = 0; x < width && static_cast<std::size_t>(x) < row.size(); ++x)
      values[static_cast<std::size_t>(y * width + x)] = row[static_cast<std::size_t>(x)];
  }
}

std::int32_t FigureMatrix::At(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const auto index = static_cast<std::size_t>(y * width + x);
  // The size and the values are visited as separate fields, so the list can be shorter than the
  // size promises.
  return index < values.size() ? values[index] : 0;
}

void FigureMatrix::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "width", width);
  engine::VisitField(visitor, "height", height);
  engine::VisitField(visitor, "values", values);
  engine::VisitField(visitor, "rows", rows);
}

}  // namespace twindle
