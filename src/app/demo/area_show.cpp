/*
 * Loads the level whose id DemoEnvironment holds and lays its figures out as two columns of
 * halves. Start does it all once: it checks the authored TwindleLevel first, and only then
 * instantiates the area and, under it, one object for each authored figure. RowZ picks the row and
 * Place moves a half there. A missing area or a failed check logs an error and asks the engine to
 * quit.
 */
#include "app/demo/area_show.h"

#include <cstddef>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "app/demo/demo_environment.h"
#include "engine/assets/resources.h"
#include "engine/log/log.h"
#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "game/gathered_figure.h"
#include "game/level_content_check.h"
#include "game/twindle_level.h"

namespace twindle {

namespace {

// World units from the middle to each column, and between rows: rows a figure's height apart, so
// that under the scene's steep camera no row hides the one behind it.
constexpr float kColumnX = 1.9f;
constexpr float kRowStep = 2.8f;

// Rows centred on the middle of the area, the first at the back, where the camera frames them.
float RowZ(std::size_t index, std::size_t rows) {
  // Needs at least one row, since rows - 1 is unsigned. Three rows give z 2.8, 0 and -2.8 for
  // index 0, 1 and 2.
  return (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(index)) * kRowStep;
}

// The point is meant for the cubes, which sit at an offset inside the half, so that offset is
// taken off x and z; y is used as given.
void Place(Figure& half, const glm::vec3& point) {
  const glm::vec3 offset = half.cubesRoot.Get()->GetTransform().LocalPosition();
  half.GetObject().GetTransform().SetPosition({point.x - offset.x, point.y, point.z - offset.z});
}

}  // namespace

void AreaShow::Start() {
  const DemoEnvironment& environment = DemoEnvironment::Of(GetWorld());
  const std::string path = "Levels/Generated/" + environment.areaId;
  const auto area =
      environment.resources ? environment.resources->Load<engine::Template>(path) : nullptr;
  if (area == nullptr) {
    engine::log::Error("<color=red>There is no area {}</color>", environment.areaId);
    GetWorld().GetEngine().RequestQuit();
    return;
  }
  const auto* authored = area->RootComponent<TwindleLevel>();
  try {
    // Throwing here sends a missing root component down the same path as a failed check. Both end
    // before Instantiate, so a bad level puts nothing into the world.
    if (authored == nullptr) throw LevelContentError(path + ": no TwindleLevel at the root");
    CheckLevelView(*authored, path);
  } catch (const LevelContentError& error) {
    engine::log::Error("<color=red>{}</color>", error.what());
    GetWorld().GetEngine().RequestQuit();
    return;
  }
  engine::Object& placed = GetWorld().Instantiate(*area, &GetObject());
  const std::vector<FigureInLevel>& figures = authored->gatheredFigures;
  for (std::size_t index = 0; index < figures.size(); ++index) {
    const glm::quat turn(
        glm::radians(glm::vec3(0.0f, static_cast<float>(figures[index].Angle), 0.0f)));
    engine::Object& whole = GetWorld().Instantiate(*figures[index].GatheredFigure.value, &placed,
                                                   glm::vec3(0.0f), turn);
    const auto& halves = whole.GetComponent<GatheredFigure>()->figures;
    const float row = RowZ(index, figures.size());
    // The modulo wraps the last figure's right half round to the first row: with three figures the
    // right halves stand in rows 1, 2 and 0. A single figure has both halves in row 0.
    const float partnerRow = RowZ((index + 1) % figures.size(), figures.size());
    Place(*halves[0].Get(), {-kColumnX, 0.0f, row});
    Place(*halves[1].Get(), {kColumnX, 0.0f, partnerRow});
  }
  engine::log::Info("Showing <color=green>{}</color>: {} figures", environment.areaId,
                    figures.size());
}

}  // namespace twindle
