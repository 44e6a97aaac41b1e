/*
 * Gives interface tests a headless engine, a world and a root canvas, with helpers that hang
 * laid-out elements under it. Members build on one another in declaration order: the world needs
 * the engine, and the canvas needs the world.
 */
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_components.h"
#include "support/headless_engine.h"

namespace support {

// A canvas at the reference size, so that canvas units are pixels unless a test resizes.
class UiTest : public testing::Test {
 protected:
  // Runs after this class's members are built but before those of a derived fixture.
  UiTest() { engine::ui::RegisterUiComponents(); }

  engine::Object& AddElement(std::string name, engine::Object& parent,
                             const engine::ui::RectLayout& layout) {
    engine::Object& object = world.CreateObject(std::move(name), &parent);
    object.AddComponent<engine::ui::RectTransform>().layout = layout;
    return object;
  }

  // Sets only position and size; anchors and pivot keep the defaults of RectLayout.
  static engine::ui::RectLayout Centred(glm::vec2 position, glm::vec2 size) {
    engine::ui::RectLayout layout;
    layout.anchoredPosition = position;
    layout.sizeDelta = size;
    return layout;
  }

  HeadlessEngine headless;
  engine::World world{headless.engine};
  engine::Object& root = world.CreateObject("Canvas");
  engine::ui::Canvas& canvas = root.AddComponent<engine::ui::Canvas>();
  glm::vec2 screen{1080.0f, 1920.0f};
};

}  // namespace support
