/*
 * Starts the drift and the fades side by side, all over the same duration, and destroys the object
 * when one chosen tween completes. The text's fade is that tween when there is a text, otherwise
 * the drift. The references are optional, and an absent one just leaves out its tween.
 */
#include "game/figures_match_score_effect.h"

#include <string>

#include <glm/vec4.hpp>

#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace twindle {

namespace {

// An empty curve leaves the tween's own ease.
engine::Tween Eased(engine::Tween tween, const engine::EaseCurve& curve) {
  if (!curve.keys.empty()) tween.SetEase(curve);
  return tween;
}

template <typename C>
engine::Tween FadeOut(engine::World& world, C& element, float duration) {
  // Only the alpha is written, from its present value to 0, so the element keeps its tint. The
  // tween writes through a plain pointer into the element, which is also set as its target.
  glm::vec4* color = &element.color;
  return engine::Tweens(world)
      .template To<float>([color] { return color->a; },
                          [color](const float& alpha) { color->a = alpha; }, 0.0f, duration)
      .SetTarget(element);
}

}  // namespace

void FiguresMatchScoreEffect::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "text", text);
  engine::VisitField(visitor, "shadow", shadow);
  engine::VisitField(visitor, "duration", duration);
  engine::VisitField(visitor, "fadeAnimation", fadeAnimation);
  engine::VisitField(visitor, "moveAnimation", moveAnimation);
  engine::VisitField(visitor, "moveVector", moveVector);
  engine::VisitField(visitor, "image", image);
}

void FiguresMatchScoreEffect::SetText(std::string_view value) {
  if (engine::ui::Text* label = text.Get()) label->text = std::string(value);
  if (engine::ui::Text* label = shadow.Get()) label->text = std::string(value);
}

void FiguresMatchScoreEffect::Start() {
  engine::World& world = GetWorld();
  engine::Tween last;
  // Relative to where the rectangle stands: from (10, 20), a moveVector of (0, 50) leads to (10,
  // 70).
  if (auto* rect = GetObject().GetComponent<engine::ui::RectTransform>())
    last = Eased(engine::ui::TweenAnchoredPosition(*rect, moveVector, duration).SetRelative(),
                 moveAnimation);
  // The shadow and picture fades are not stored in last, so they do not keep the object alive by
  // themselves.
  if (engine::ui::Text* label = shadow.Get())
    Eased(FadeOut(world, *label, duration), fadeAnimation);
  if (engine::ui::Image* picture = image.Get())
    Eased(FadeOut(world, *picture, duration), fadeAnimation);
  if (engine::ui::Text* label = text.Get())
    last = Eased(FadeOut(world, *label, duration), fadeAnimation);
  // Held as a reference, so that a completion after the object has gone does nothing.
  const engine::Ref<engine::Object> self = &GetObject();
  const auto destroy = [&world, self] {
    if (engine::Object* object = self.Get()) world.Destroy(*object);
  };
  // Without a text or a rectangle to tween, the number goes at once.
  if (last.IsEmpty()) {
    destroy();
    return;
  }
  last.OnComplete(destroy);
}

}  // namespace twindle
