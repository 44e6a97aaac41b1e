/*
 * Works out a button's rectangle in two passes. A climb through the parents collects the branch
 * and stops at the nearest enabled canvas; the branch is then walked back down from the full
 * screen, each element placed within the rectangle of the one above it. A scale from layout units
 * to pixels travels down with the rectangle. The tap point is the centre of what comes out.
 */
#include "app/bot/button_aim.h"

#include <vector>

#include "engine/scene/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"

namespace twindle {

namespace {

// A disabled component counts as a missing one, so callers have a single null test.
template <typename T>
const T* Enabled(const engine::Object& object) {
  const T* component = object.GetComponent<T>();
  return component != nullptr && component->IsEnabled() ? component : nullptr;
}

// As the canvas scales an element about its pivot.
engine::ScreenRect ScaledAbout(const engine::ScreenRect& rect, glm::vec2 pivot, glm::vec2 scale) {
  // With x 100, width 200, pivot 0.5 and scale 2 the centre is 200, the low edge moves to 200 +
  // (100 - 200) * 2 = 0 and the width becomes 400: the pivot stays where it was.
  const glm::vec2 centre = rect.Min() + glm::vec2(rect.width, rect.height) * pivot;
  const glm::vec2 low = centre + (rect.Min() - centre) * scale;
  return {low.x, low.y, rect.width * scale.x, rect.height * scale.y};
}

}  // namespace

std::optional<engine::ScreenRect> ButtonScreenRect(const engine::ui::Button& button,
                                                   const engine::Screen& screen) {
  const engine::Object& target = button.GetObject();
  if (!button.IsEnabled() || !target.IsActiveInHierarchy()) return std::nullopt;
  // The branch from the canvas down to the button.
  std::vector<const engine::Object*> branch;
  const engine::ui::Canvas* canvas = nullptr;
  for (const engine::Object* object = &target; object != nullptr; object = object->Parent()) {
    canvas = Enabled<engine::ui::Canvas>(*object);
    if (canvas != nullptr) break;
    branch.push_back(object);
  }
  // The branch is empty when the canvas sits on the button's own object, which leaves no rectangle
  // to place.
  if (canvas == nullptr || branch.empty()) return std::nullopt;
  const glm::vec2 screenSize{static_cast<float>(screen.Width()),
                             static_cast<float>(screen.Height())};
  engine::ScreenRect rect{0.0f, 0.0f, screenSize.x, screenSize.y};
  glm::vec2 unitScale(canvas->ScaleFactor(screenSize));
  for (auto step = branch.rbegin(); step != branch.rend(); ++step) {
    const auto* transform = Enabled<engine::ui::RectTransform>(**step);
    if (transform == nullptr) return std::nullopt;
    // A copy, so that scaling to pixels leaves the component's own layout as it was.
    engine::ui::RectLayout scaled = transform->layout;
    scaled.anchoredPosition *= unitScale;
    scaled.sizeDelta *= unitScale;
    rect = Enabled<engine::ui::SafeArea>(**step) != nullptr
               ? canvas->SafeAreaPixels().value_or(rect)
               : scaled.Place(rect);
    rect = ScaledAbout(rect, transform->layout.pivot, transform->scale);
    // Only after this element is placed: its scale applies to the offsets and sizes of those below
    // it. A canvas factor of 2 and a scale of 0.5 give them 1 pixel per unit.
    unitScale *= transform->scale;
  }
  return rect;
}

std::optional<glm::vec2> ButtonTapPoint(const engine::ui::Button& button,
                                        const engine::Screen& screen) {
  const std::optional<engine::ScreenRect> rect = ButtonScreenRect(button, screen);
  if (!rect || rect->width <= 0.0f || rect->height <= 0.0f) return std::nullopt;
  return rect->Center();
}

}  // namespace twindle
