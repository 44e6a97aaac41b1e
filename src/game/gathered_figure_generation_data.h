#pragma once

// Authoring data only: how the levels tool builds a whole-figure template from a grid of cubes.
// The cut gives, per row, the first column of the right half.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/assets/material.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/field_visitor.h"
#include "game/figure_matrix.h"

namespace twindle {

struct GatheredFigureGenerationData {
  std::string id = "GatheredFigure_";
  engine::Material figureMaterial;
  engine::TemplateRef basicGatheredFigure;
  engine::TemplateRef basicFigure;
  std::int32_t width = 0;
  std::int32_t height = 0;
  FigureMatrix matrix;
  engine::TemplateRef cube;
  // Colour of cell value n at n - 1.
  std::vector<glm::vec4> palette;
  std::vector<std::int32_t> cut;
  // World size of one cube.
  float cubeSize = 0.3f;

  void Visit(engine::FieldVisitor& visitor) {
    engine::VisitField(visitor, "id", id);
    engine::VisitField(visitor, "figureMaterial", figureMaterial);
    engine::VisitField(visitor, "basicGatheredFigure", basicGatheredFigure);
    engine::VisitField(visitor, "basicFigure", basicFigure);
    engine::VisitField(visitor, "width", width);
    engine::VisitField(visitor, "height", height);
    engine::VisitField(visitor, "matrix", matrix);
    engine::VisitField(visitor, "cube", cube);
    engine::VisitField(visitor, "palette", palette);
    engine::VisitField(visitor, "cut", cut);
    engine::VisitField(visitor, "cubeSize", cubeSize);
    matrix.Rebuild(width, height);
  }
};

}  // namespace twindle
