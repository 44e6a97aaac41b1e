#pragma once

#include <array>

#include <glm/vec2.hpp>

#include "engine/render/screen_rect.h"
#include "engine/scene/component.h"
#include "engine/scene/field_visitor.h"
#include "engine/scene/ref.h"
#include "engine/ui/rect_transform.h"

namespace corvane {

// A phone whose cut-outs an editor could stand in for.
enum class SimulatedDevice { None, IPhoneX };

}  // namespace corvane

namespace engine {

template <>
struct EnumNameTable<corvane::SimulatedDevice> {
  static constexpr std::array<EnumName, 2> kNames{{{"None", 0}, {"IPhoneX", 1}}};
};

}  // namespace engine

namespace corvane {

// Fits its panel to the screen's safe area when created, except that a bottom inset deeper than
// kMaxBottomInset pixels is cut to that: the home bar's strip is thinner than a notch.
class SafeAreaScaler : public engine::Component {
 public:
  // Screen pixels.
  static constexpr float kMaxBottomInset = 40.0f;
  // The simulated phone's safe area, as fractions of the screen: x, y, width, height.
  static constexpr std::array<float, 4> kIPhoneXSafeArea{0.0f, 0.04187192f, 1.0f, 0.9039409f};

  // Whether an editor runs the game, the only place `simulateDevice` counts. There is none: it
  // stays false except where a test stands in for one.
  static inline bool insideEditor = false;

  void Visit(engine::FieldVisitor& visitor) override;

  // The panel's anchors for a safe area on a screen of this size (both in pixels).
  static void Fit(engine::ui::RectLayout& layout, const engine::ScreenRect& safeArea,
                  glm::vec2 screenSize);

  [[nodiscard]] engine::ui::RectTransform* Panel() const { return panel.Get(); }

  SimulatedDevice simulateDevice = SimulatedDevice::None;

 protected:
  void Awake() override;

 private:
  [[nodiscard]] engine::ScreenRect DeviceSafeArea(glm::vec2 screenSize) const;

  engine::Ref<engine::ui::RectTransform> panel;
};

}  // namespace corvane
