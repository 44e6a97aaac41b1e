/*
 * Shows one figure twice from the same template, whole above and cut apart below. Start loads it
 * by the name in DemoEnvironment, checks it, makes both copies and then moves only the halves of
 * the second. Each failure logs an error, asks the engine to quit and returns.
 */
#include "app/demo/figure_show.h"

#include <cstddef>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "app/demo/demo_environment.h"
#include "engine/assets/resources.h"
#include "engine/log/log.h"
#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "game/gathered_figure.h"

namespace twindle {

namespace {

// World units: the whole figure stands this far above the cut one, and each half moves this far
// out from the cut.
constexpr float kWholeHeight = 3.0f;
constexpr float kHalfGap = 0.45f;

}  // namespace

void FigureShow::Start() {
  const DemoEnvironment& environment = DemoEnvironment::Of(GetWorld());
  const std::string path = "Levels/Figures/GatheredFigure_" + environment.figureName;
  const auto figure =
      environment.resources ? environment.resources->Load<engine::Template>(path) : nullptr;
  // Testing the template's root here is what lets the code below use the GatheredFigure of the
  // copy without a null check.
  if (figure == nullptr || figure->RootComponent<GatheredFigure>() == nullptr) {
    engine::log::Error("<color=red>There is no figure {}</color>", environment.figureName);
    GetWorld().GetEngine().RequestQuit();
    return;
  }
  GetWorld().Instantiate(*figure, &GetObject(), glm::vec3(0.0f, kWholeHeight, 0.0f),
                         glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  engine::Object& cut = GetWorld().Instantiate(*figure, &GetObject());
  const auto& halves = cut.GetComponent<GatheredFigure>()->figures;
  // The loop below knows just a left and a right side, so any other count is refused before a half
  // is moved.
  if (halves.size() != 2) {
    engine::log::Error("<color=red>{}: a figure needs two halves</color>", path);
    GetWorld().GetEngine().RequestQuit();
    return;
  }
  for (std::size_t index = 0; index < halves.size(); ++index) {
    engine::Transform& transform = halves[index].Get()->GetObject().GetTransform();
    const float side = index == 0 ? -1.0f : 1.0f;
    // Added to the authored position, so the halves keep their own layout: the first moves to x -
    // 0.45, the second to x + 0.45, which opens a gap of 0.9.
    transform.SetLocalPosition(transform.LocalPosition() + glm::vec3(side * kHalfGap, 0.0f, 0.0f));
  }
  engine::log::Info("Showing <color=green>{}</color>", environment.figureName);
}

}  // namespace twindle
