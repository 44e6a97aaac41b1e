/*
 * Builds the JSON object tree of a figure or an emoji from its parsed grid. CellsOf() first turns
 * the matrix into coloured cells placed in the figure's own space. An emoji lists them directly as
 * plain rendered cubes. A figure deals them out by each row's cut into a left and a right half,
 * and HalfObject() hangs each half's cubes under a "Cubes" child, with positions relative to that
 * child. Names and paths tie the objects together, so they must be changed in step.
 */
#include "figure_template.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include <fmt/core.h>
#include <glm/vec3.hpp>

#include "engine/physics/layer_mask.h"

namespace twindle {

namespace {

using Json = nlohmann::ordered_json;

// Rounded so that the written files do not change with float noise.
double Round(double value) {
  const double rounded = std::round(value * 10000.0) / 10000.0;
  // Negative zero equals 0.0 as well, so a tiny negative value is written as 0.0 and not as -0.0.
  return rounded == 0.0 ? 0.0 : rounded;
}

Json Vector(const glm::vec3& value) {
  return Json::array({Round(value.x), Round(value.y), Round(value.z)});
}

Json Color(const glm::vec4& value) {
  return Json::array({Round(value.r), Round(value.g), Round(value.b), Round(value.a)});
}

// `x` and `y` are the grid's column and row, with row 0 at the top, while `position` has y
// pointing up.
struct Cell {
  int x;
  int y;
  glm::vec3 position;  // in the figure
  glm::vec4 color;
};

// The position is written relative to the half's "Cubes" object, the cube's parent. HalfObject()
// builds its paths from the same "Cube_x_y" name, so the two formats must stay equal. The trail's
// widths follow the cube: a size of 0.5 gives a start width of 0.3 and a vertex distance of 0.125.
Json CubeObject(const Cell& cell, const glm::vec3& rootPosition, float size) {
  const glm::vec4 head{1.0f, 1.0f, 1.0f, 0.8f};
  return {
      {"name", fmt::format("Cube_{}_{}", cell.x, cell.y)},
      {"layer", engine::LayerMask::NameToLayer("Figure")},
      {"position", Vector(cell.position - rootPosition)},
      {"scale", Vector(glm::vec3(size))},
      {"components",
       Json::array({
           {{"type", "MeshRenderer"}, {"color", Color(cell.color)}},
           {{"type", "BoxCollider"}},
           {{"type", "RigidBody"},
            {"mass", 1.0},
            {"isKinematic", true},
            {"useGravity", false},
            {"drag", 0.05},
            {"angularDrag", 0.2}},
           {{"type", "TrailRenderer"},
            {"time", 0.35},
            {"startWidth", Round(size * 0.6)},
            {"endWidth", 0.0},
            {"minVertexDistance", Round(size * 0.25)},
            {"materials", Json::array({{{"color", Color(head)}}, {{"color", Color(cell.color)}}})}},
           {{"type", "TweenAnimation"},
            {"id", "1"},
            {"kind", "Fade"},
            {"endValue", Json::array({0, 0, 0, 0})},
            {"duration", 0.6},
            {"delay", 0.5},
            {"ease", "InQuad"},
            {"autoKill", false}},
           {{"type", "Cube"},
            {"rb", "."},
            {"cubeRenderer", "."},
            {"trailRenderer", "."},
            {"disappearAnimation", "."}},
       })},
  };
}

// World units from the figure's base up to each half's cubes root: the level places a half's
// root half a unit above the ground, so that the figure then stands on it.
constexpr float kRootHeight = 0.5f;

// `base`: the bottom of the whole figure's lowest cube.
Json HalfObject(const char* name, const std::vector<Cell>& cells, float size, float base) {
  // The root stands at the mean x of the half's own cubes. There must be at least one cell, or the
  // division yields no valid number; ParseFigureGrid refuses a grid with an empty half.
  glm::vec3 rootPosition{0.0f};
  for (const Cell& cell : cells)
    rootPosition += cell.position;
  rootPosition /= static_cast<float>(cells.size());
  // The mean height is replaced by one measured from the whole figure's base, so both roots are
  // level even when one half reaches lower. With a base of 0 the root is at 0.5, and a bottom cube
  // centred at 0.25 is written at -0.25.
  rootPosition.y = base + kRootHeight;
  Json cubes = Json::array();
  Json paths = Json::array();
  for (const Cell& cell : cells) {
    cubes.push_back(CubeObject(cell, rootPosition, size));
    paths.push_back(fmt::format("Cubes/Cube_{}_{}", cell.x, cell.y));
  }
  // The shake belongs to the half itself and the float to its "Cubes" child, so the two tweens sit
  // on different objects. Both distances scale with the cube size.
  return {
      {"name", name},
      {"components", Json::array({
                         {{"type", "Figure"},
                          {"boxColliders", paths},
                          {"cubes", paths},
                          {"cubesRoot", "Cubes"},
                          {"shakeAnimation", "."},
                          {"floatAnimation", "Cubes"}},
                         {{"type", "TweenAnimation"},
                          {"id", "shake"},
                          {"kind", "Shake"},
                          {"endValue", Json::array({Round(size * 0.6), 0, 0, 0})},
                          {"duration", 0.4},
                          {"autoKill", false}},
                     })},
      {"children",
       Json::array(
           {{{"name", "Cubes"},
             {"position", Vector(rootPosition)},
             {"components", Json::array({{{"type", "CubesRoot"}},
                                         {{"type", "TweenAnimation"},
                                          {"id", "float"},
                                          {"kind", "Position"},
                                          {"endValue", Json::array({0, Round(size * 0.5), 0, 0})},
                                          {"relative", true},
                                          {"duration", 0.8},
                                          {"ease", "InOutSine"},
                                          {"loops", -1},
                                          {"loopType", "Yoyo"},
                                          {"autoKill", false}}})},
             {"children", cubes}}})},
  };
}

std::vector<Cell> CellsOf(const GatheredFigureGenerationData& data) {
  std::vector<Cell> cells;
  const float size = data.cubeSize;
  for (int y = 0; y < data.height; ++y) {
    for (int x = 0; x < data.width; ++x) {
      const int value = data.matrix.At(x, y);
      // Empty cells are left out, and so are numbers without a palette colour. Value 1 is
      // palette[0].
      if (value <= 0 || static_cast<std::size_t>(value) > data.palette.size()) continue;
      const glm::vec3 position{
          (static_cast<float>(x) - static_cast<float>(data.width - 1) * 0.5f) * size,
          (static_cast<float>(data.height - 1 - y) + 0.5f) * size, 0.0f};
      cells.push_back({x, y, position, data.palette[static_cast<std::size_t>(value - 1)]});
    }
  }
  return cells;
}

}  // namespace

// There is no root object here, so the cubes keep their positions in the figure as they are.
nlohmann::ordered_json MakeEmojiTemplate(const GatheredFigureGenerationData& data) {
  Json cubes = Json::array();
  for (const Cell& cell : CellsOf(data)) {
    cubes.push_back(
        {{"name", fmt::format("Cube_{}_{}", cell.x, cell.y)},
         {"position", Vector(cell.position)},
         {"scale", Vector(glm::vec3(data.cubeSize))},
         {"components", Json::array({{{"type", "MeshRenderer"}, {"color", Color(cell.color)}}})}});
  }
  return {{"name", data.id}, {"children", cubes}};
}

// Needs one entry in `data.cut` for each row that has a cube. Both halves get the same `base`,
// taken over all cells before the split matters.
nlohmann::ordered_json MakeFigureTemplate(const GatheredFigureGenerationData& data) {
  std::vector<Cell> left;
  std::vector<Cell> right;
  const float size = data.cubeSize;
  const std::vector<Cell> cells = CellsOf(data);
  float base = cells.empty() ? 0.0f : cells.front().position.y;
  for (const Cell& cell : cells) {
    (cell.x < data.cut[static_cast<std::size_t>(cell.y)] ? left : right).push_back(cell);
    // Only cells with a cube count. If the bottom row of a grid 2 high is empty, with cubes of
    // 0.5, the lowest centre is 0.75 and the base becomes 0.5, not 0.
    base = std::min(base, cell.position.y);
  }
  base -= size * 0.5f;
  // The names under "figures" are those given to the two children. The arrays are spelled out with
  // Json::array because nlohmann reads a braced list of pairs that each start with a string as an
  // object.
  return {
      {"name", data.id},
      {"components",
       Json::array({{{"type", "GatheredFigure"}, {"figures", Json::array({"Left", "Right"})}}})},
      {"children",
       Json::array({HalfObject("Left", left, size, base), HalfObject("Right", right, size, base)})},
  };
}

}  // namespace twindle
