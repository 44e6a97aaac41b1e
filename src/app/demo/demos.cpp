/*
 * Maps demo names to scene names and registers the component types those scenes use. The tables
 * are constants, so the spans and pointers handed out stay valid for the whole run.
 * RegisterDemoComponents has to run before a demo scene is loaded.
 */
#include "app/demo/demos.h"

#include <array>

#include "app/demo/area_show.h"
#include "app/demo/figure_show.h"
#include "app/demo/motion_demo.h"
#include "app/demo/ui_demo.h"
#include "app/demo/ui_demo_window.h"
#include "app/demo/window_show.h"
#include "engine/scene/component_registry.h"

namespace twindle {

namespace {

constexpr std::array<Demo, 2> kDemos{{{"motion", "MotionDemo"}, {"ui", "UiDemo"}}};
// Reached through --show-area, --show-figure and --show-window, which name what to show too; not
// --demos of their own.
constexpr Demo kAreaShow{"area", "AreaShow"};
constexpr Demo kFigureShow{"figure", "FigureShow"};
constexpr Demo kWindowShow{"window", "WindowShow"};

}  // namespace

std::span<const Demo> Demos() {
  return kDemos;
}

// The three show demos are compared one by one because they are kept out of kDemos, and so out of
// what Demos() lists. Names have to match exactly, including case.
const Demo* FindDemo(std::string_view name) {
  if (name == kAreaShow.name) return &kAreaShow;
  if (name == kFigureShow.name) return &kFigureShow;
  if (name == kWindowShow.name) return &kWindowShow;
  for (const Demo& demo : kDemos) {
    if (demo.name == name) return &demo;
  }
  return nullptr;
}

void RegisterDemoComponents() {
  // The string is the name a scene uses for the type, so changing one means changing the scenes as
  // well.
  engine::ComponentRegistry::Shared().Register<MotionDemo>("MotionDemo");
  engine::ComponentRegistry::Shared().Register<AreaShow>("AreaShow");
  engine::ComponentRegistry::Shared().Register<FigureShow>("FigureShow");
  engine::ComponentRegistry::Shared().Register<UiDemo>("UiDemo");
  engine::ComponentRegistry::Shared().Register<UiDemoWindow>("UiDemoWindow");
  engine::ComponentRegistry::Shared().Register<WindowShow>("WindowShow");
}

}  // namespace twindle
