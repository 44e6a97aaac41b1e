/*
 * Pops a hint object in and out by scaling it, and restarts or rewinds `moveTween` alongside.
 * Start listens to the button and calls Subscribe, and OnDestroy undoes both. TryShow and TryHide
 * are guarded by `isActive`, so repeating one does nothing until the other has run; both keep
 * their animation in `scaleTween`, from which TryShow tells whether the hint is still moving.
 */
#include "ui/smart_hint_button.h"

#include <glm/vec3.hpp>

#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_engine.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace corvane {

namespace {

// The punch works on three components: the scale gets a z of 1 on the way in and drops it on the
// way out. Setting the target ties the tween to the rectangle.
engine::Tween PunchScale(engine::ui::RectTransform& rect, float strength, double seconds,
                         float elasticity) {
  engine::ui::RectTransform* shaken = &rect;
  return engine::Tweens(rect.GetWorld())
      .Punch([shaken] { return glm::vec3(shaken->scale, 1.0f); },
             [shaken](const glm::vec3& value) {
               shaken->scale = {value.x, value.y};
             },
             glm::vec3(strength), seconds, 10, elasticity)
      .SetTarget(rect);
}

}  // namespace

void SmartHintButton::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "hintObject", hintObject);
}

void SmartHintButton::Start() {
  if (auto* button = GetComponent<engine::ui::Button>()) {
    clickListener = button->onClick.AddListener([this] { OnClick(); });
  }
  Subscribe();
}

void SmartHintButton::OnDestroy() {
  auto* button = GetComponent<engine::ui::Button>();
  if (button != nullptr && clickListener != 0) button->onClick.RemoveListener(clickListener);
  Unsubscribe();
}

void SmartHintButton::TryShow() {
  if (isActive) return;
  if (engine::Object* hint = hintObject.Get()) {
    if (auto* rect = hint->GetComponent<engine::ui::RectTransform>()) {
      // Only its own pop or shrink counts as moving: the move tween may animate the hint too.
      if (scaleTween.IsActive() && !scaleTween.IsComplete()) {
        // A shrink left running would end by switching the hint off again.
        scaleTween.Kill();
        // The stopped tween may have left the scale anywhere between its ends, so the punch starts
        // from full size.
        rect->scale = glm::vec2(1.0f);
        scaleTween = PunchScale(*rect, 1.0f, kPunchSeconds, kPunchElasticity);
      } else {
        rect->scale = glm::vec2(0.0f);
        scaleTween =
            engine::ui::TweenScale(*rect, 1.0f, kShowSeconds).SetEase(engine::Ease::OutBack);
      }
    }
    hint->SetActive(true);
  }
  if (moveTween.IsActive()) moveTween.Restart();
  isActive = true;
  // Runs last, so an override finds IsActive true and the hint already switched on.
  Init();
}

void SmartHintButton::TryHide() {
  if (!isActive) return;
  isActive = false;
  if (engine::Object* hint = hintObject.Get()) {
    auto* rect = hint->GetComponent<engine::ui::RectTransform>();
    if (rect == nullptr) {
      // Without a rectangle there is nothing to shrink, so the hint goes at once.
      hint->SetActive(false);
    } else {
      const engine::Ref<engine::Object> hidden(hint);
      scaleTween = engine::ui::TweenScale(*rect, 0.0f, kHideSeconds).OnComplete([hidden, rect] {
        // Full size is put back as the hint is switched off, so it is not left at scale zero for
        // whoever activates it next.
        rect->scale = glm::vec2(1.0f);
        hidden->SetActive(false);
      });
    }
  }
  if (moveTween.IsActive()) moveTween.Rewind();
}

}  // namespace corvane
