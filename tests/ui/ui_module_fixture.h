#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_fixture.h"
#include "ui/ui_module_components.h"

namespace support {

// A canvas with windows built the way a template builds them: fields set before the window
// first runs.
class UiModuleTest : public UiTest {
 protected:
  UiModuleTest() { corvane::RegisterUiModuleComponents(); }

  // Inactive until Open: components added to it are not awake yet.
  engine::Object& MakeWindow(std::string name = "Window") {
    engine::Object& window = AddElement(std::move(name), root, Centred({0, 0}, {800, 1000}));
    window.SetActive(false);
    return window;
  }

  template <typename T>
  T& Add(engine::Object& object, const std::function<void(T&)>& configure = {}) {
    T& component = object.AddComponent<T>();
    if (configure) configure(component);
    return component;
  }

  static engine::ui::RectTransform& RectOf(engine::Object& object) {
    return *object.GetComponent<engine::ui::RectTransform>();
  }

  // A finishing action that counts its calls.
  std::function<void()> CountFinished() {
    return [this] { ++finished; };
  }

  int finished = 0;
};

}  // namespace support
