#include "app/demo/demos.h"

#include <array>

#include "app/demo/area_show.h"
#include "app/demo/motion_demo.h"
#include "engine/scene/component_registry.h"

namespace twindle {

namespace {

constexpr std::array<Demo, 1> kDemos{{{"motion", "MotionDemo"}}};
// Reached through --show-area, which names the area too; not a --demo of its own.
constexpr Demo kAreaShow{"area", "AreaShow"};

}  // namespace

std::span<const Demo> Demos() {
  return kDemos;
}

const Demo* FindDemo(std::string_view name) {
  if (name == kAreaShow.name) return &kAreaShow;
  for (const Demo& demo : kDemos) {
    if (demo.name == name) return &demo;
  }
  return nullptr;
}

void RegisterDemoComponents() {
  engine::ComponentRegistry::Shared().Register<MotionDemo>("MotionDemo");
  engine::ComponentRegistry::Shared().Register<AreaShow>("AreaShow");
}

}  // namespace twindle
