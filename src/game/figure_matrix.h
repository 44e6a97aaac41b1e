#pragma once

// Authoring data only: a grid of cells, each 0 for empty or a colour's number from 1, rows from
// the top. `rows` is what an author writes; `values` is the width × height grid rebuilt from it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/field_visitor.h"

namespace twindle {

struct FigureMatrix {
  struct Row {
    std::vector<std::int32_t> row;

    void Visit(engine::FieldVisitor& visitor) { engine::VisitField(visitor, "row", row); }
  };

  std::int32_t width = 3;
  std::int32_t height = 3;
  std::vector<std::int32_t> values;
  std::vector<Row> rows;

  // Takes the size, and puts entry x of the y-th row at (x, y) wherever both exist, 0 elsewhere.
  void Rebuild(std::int32_t newWidth, std::int32_t newHeight);
  // 0 outside the grid.
  [[nodiscard]] std::int32_t At(std::int32_t x, std::int32_t y) const;

  void Visit(engine::FieldVisitor& visitor);
};

}  // namespace twindle
