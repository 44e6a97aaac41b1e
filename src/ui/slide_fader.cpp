/*
 * Moves a window's rectangle between its resting place and a place offset along one axis. FadeIn
 * displaces it and tweens it home; FadeOut tweens it away, puts it back and then reports. Awake
 * settles the sign of `delta`, which Offset reads, so it has to run before either.
 */
#include "ui/slide_fader.h"

#include <utility>

#include "engine/scene/field_visitor.h"
#include "engine/scene/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace corvane {

void SlideFader::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "delta", delta);
  engine::VisitField(visitor, "duration", duration);
  engine::VisitField(visitor, "invert", invert);
}

void SlideFader::Awake() {
  // Changes the field in place, so it must happen once per object: 800 becomes -800, and FadeIn
  // then starts 800 units to the left or below.
  if (!invert) delta = -delta;
}

glm::vec2 SlideFader::Offset() const {
  const auto amount = static_cast<float>(delta);
  return axis == SlideAxis::X ? glm::vec2(amount, 0.0f) : glm::vec2(0.0f, amount);
}

void SlideFader::FadeIn(std::function<void()> onFinished) {
  auto* rect = GetComponent<engine::ui::RectTransform>();
  if (rect == nullptr) {
    FinishNow(onFinished);
    return;
  }
  const glm::vec2 place = rect->layout.anchoredPosition;
  rect->layout.anchoredPosition = place + Offset();
  engine::ui::TweenAnchoredPosition(*rect, place, duration)
      .OnComplete(WhileObjectLives(std::move(onFinished)));
}

void SlideFader::FadeOut(std::function<void()> onFinished) {
  auto* rect = GetComponent<engine::ui::RectTransform>();
  if (rect == nullptr) {
    FinishNow(onFinished);
    return;
  }
  const glm::vec2 place = rect->layout.anchoredPosition;
  const engine::Ref<engine::ui::RectTransform> slid(rect);
  // Relative, so the offset is added to the current place and is not itself the target.
  engine::ui::TweenAnchoredPosition(*rect, Offset(), duration)
      .SetRelative()
      .OnComplete([slid, place, finished = WhileObjectLives(std::move(onFinished))] {
        // Restored before the callback, so that a later FadeIn reads the resting place and not the
        // displaced one.
        slid->layout.anchoredPosition = place;
        if (finished) finished();
      });
}

}  // namespace corvane
