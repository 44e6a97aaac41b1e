/*
 * Sets a panel's anchors so that it fills the screen's safe area. Awake gets the area in pixels
 * from DeviceSafeArea, and Fit turns it into fractions of the screen.
 */
#include "ui/safe_area_scaler.h"

#include <algorithm>

#include "engine/loop/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"

namespace corvane {

void SafeAreaScaler::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "simulateDevice", simulateDevice);
}

void SafeAreaScaler::Awake() {
  panel = GetComponent<engine::ui::RectTransform>();
  if (!panel.IsAlive()) return;
  const engine::Screen& screen = GetWorld().GetEngine().GetScreen();
  const glm::vec2 screenSize{static_cast<float>(screen.Width()),
                             static_cast<float>(screen.Height())};
  Fit(panel->layout, DeviceSafeArea(screenSize), screenSize);
}

// The simulated phone comes first, then the nearest canvas that has a safe area, starting at this
// object, then the whole screen.
engine::ScreenRect SafeAreaScaler::DeviceSafeArea(glm::vec2 screenSize) const {
  if (insideEditor && simulateDevice == SimulatedDevice::IPhoneX) {
    const auto& [x, y, width, height] = kIPhoneXSafeArea;
    // On a screen of 1000 by 2000 this gives y = 83.7 and a height of 1807.9.
    return {x * screenSize.x, y * screenSize.y, width * screenSize.x, height * screenSize.y};
  }
  // The canvas is told the device's safe area; the nearest one above holds it.
  for (const engine::Object* above = &GetObject(); above != nullptr; above = above->Parent()) {
    const auto* canvas = above->GetComponent<engine::ui::Canvas>();
    if (canvas != nullptr && canvas->SafeAreaPixels()) return *canvas->SafeAreaPixels();
  }
  return {0.0f, 0.0f, screenSize.x, screenSize.y};
}

// Both screen dimensions must be non-zero, as they are divisors. On a 1000 by 2000 screen, a safe
// area with y = 100 and height 1800 gets bottom = 40 and height = 100 - 40 + 1800 = 1860, so the
// vertical anchors are 0.02 and 1900 / 2000 = 0.95.
void SafeAreaScaler::Fit(engine::ui::RectLayout& layout, const engine::ScreenRect& safeArea,
                         glm::vec2 screenSize) {
  const float bottom = std::min(kMaxBottomInset, safeArea.y);
  // The top edge stays where the safe area puts it.
  const float height = safeArea.y - bottom + safeArea.height;
  layout.anchorMin = {safeArea.x / screenSize.x, bottom / screenSize.y};
  layout.anchorMax = {(safeArea.x + safeArea.width) / screenSize.x,
                      (bottom + height) / screenSize.y};
}

}  // namespace corvane
