/*
 * Fills the shared component registry with the interface's component types, each under a text
 * name. It has to run before anything looks these names up.
 */
#include "engine/ui/ui_components.h"

#include "engine/scene/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine::ui {

void RegisterUiComponents() {
  ComponentRegistry& registry = ComponentRegistry::Shared();
  // The string is the key and is independent of the C++ class name: changing it breaks data that
  // uses the old one.
  registry.Register<Canvas>("Canvas");
  registry.Register<RectTransform>("RectTransform");
  registry.Register<Image>("Image");
  registry.Register<Text>("Text");
  registry.Register<Button>("Button");
  registry.Register<Toggle>("Toggle");
  registry.Register<CanvasGroup>("CanvasGroup");
  registry.Register<SafeArea>("SafeArea");
}

}  // namespace engine::ui
