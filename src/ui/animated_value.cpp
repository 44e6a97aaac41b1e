/*
 * Keeps the true total apart from the number on show. Add changes the total at once and starts a
 * tween, whose steps go through Write to the label until the shown number has caught up.
 */
#include "ui/animated_value.h"

#include <string>

#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_engine.h"
#include "engine/ui/text.h"

namespace corvane {

void AnimatedValue::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "amount", amount);
  engine::VisitField(visitor, "curValue", curValue);
  engine::VisitField(visitor, "speed", speed);
}

void AnimatedValue::Add(std::int32_t delta) {
  if (GetObject().IsDestroyPending()) return;
  amount += delta;
  // Runs the old count's completion before the new start is read. With 15 as the running target,
  // Add(5) makes the total 20, shows 15, raises the event, then counts from 15 to 20.
  if (count.IsActive() && !count.IsComplete()) count.Complete();
  const std::int32_t target = amount;
  counted = static_cast<float>(curValue);
  count = engine::Tweens(GetWorld())
              .To<float>([this] { return counted; },
                         [this](const float& step) {
                           counted = step;
                           // The cast drops the fraction, so 12.9 shows as 12.
                           Write(static_cast<std::int32_t>(step));
                         },
                         static_cast<float>(target), speed)
              .SetEase(engine::Ease::OutCubic)
              .SetTarget(*this)
              .OnComplete([this, target] {
                // The count's own end, so that a count cut short never shows the next one's.
                Write(target);
                AnimationComplete.Invoke();
              });
}

void AnimatedValue::Write(std::int32_t shown) {
  curValue = shown;
  if (auto* label = GetComponent<engine::ui::Text>()) label->text = std::to_string(shown);
}

}  // namespace corvane
