#include "app/demo/demos.h"

#include <array>

#include "app/demo/motion_demo.h"
#include "engine/scene/component_registry.h"

namespace twindle {

namespace {

constexpr std::array<Demo, 1> kDemos{{{"motion", "MotionDemo"}}};

}  // namespace

std::span<const Demo> Demos() {
  return kDemos;
}

const Demo* FindDemo(std::string_view name) {
  for (const Demo& demo : kDemos) {
    if (demo.name == name) return &demo;
  }
  return nullptr;
}

void RegisterDemoComponents() {
  engine::ComponentRegistry::Shared().Register<MotionDemo>("MotionDemo");
}

}  // namespace twindle
