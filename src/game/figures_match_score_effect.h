#pragma once

// The number a right match pays, on the interface where the pair meets: it drifts by
// `moveVector` and fades out with its coin picture over `duration`, then goes.

#include <string_view>

#include <glm/vec2.hpp>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/ease_curve.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace twindle {

class FiguresMatchScoreEffect final : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& visitor) override;

  // The number, and its shadow when there is one.
  void SetText(std::string_view value);

  engine::Ref<engine::ui::Text> text;
  // Optional: a darker copy of the text behind it, so that it reads on any background.
  engine::Ref<engine::ui::Text> shadow;
  float duration = 1.0f;  // seconds
  engine::EaseCurve fadeAnimation;
  engine::EaseCurve moveAnimation;
  // Canvas units.
  glm::vec2 moveVector{0.0f};
  engine::Ref<engine::ui::Image> image;

 protected:
  void Start() override;
};

}  // namespace twindle
