/*
 * Sums counts kept per key into one badge number and animates the badge when that sum leaves or
 * reaches zero. Set updates the list and passes the sum to SetVisibleTo, which compares with
 * `currentValue`, the shown state, to choose between a new label, Show and Hide.
 */
#include "ui/notification_icon.h"

#include <algorithm>

#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace corvane {

void NotificationCount::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "key", key);
  engine::VisitField(visitor, "count", count);
}

void NotificationIcon::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "text", text);
  engine::VisitField(visitor, "value", value);
  engine::VisitField(visitor, "values", values);
}

void NotificationIcon::Awake() {
  // The shown state starts from the object's own active flag, so a badge that starts inactive pops
  // in at its first non-zero sum.
  currentValue = GetObject().IsActiveSelf();
}

void NotificationIcon::Set(std::string_view key, std::int32_t count) {
  // The old entry goes before the new one is added, so a key counts once: with a = 2 and b = 3,
  // setting a to 5 gives 3 + 5 = 8.
  std::erase_if(values, [key](const NotificationCount& entry) { return entry.key == key; });
  values.push_back({std::string(key), count});
  value = 0;
  for (const NotificationCount& entry : values)
    value += entry.count;
  SetVisibleTo(value != 0, std::to_string(value));
}

void NotificationIcon::SetVisibleTo(bool visible, const std::string& label) {
  // An unchanged state only updates the text, without a second pop.
  if (visible == currentValue) {
    SetLabel(label);
    return;
  }
  if (visible) {
    Show(label);
  } else {
    Hide();
  }
}

void NotificationIcon::Show(const std::string& label) {
  currentValue = true;
  SetLabel(label);
  GetObject().SetActive(true);
  auto* rect = GetComponent<engine::ui::RectTransform>();
  if (rect == nullptr) return;
  // A shrink from Hide may still be running and would work against the pop.
  engine::Tweens(GetWorld()).KillTweensOf(*rect);
  rect->scale = glm::vec2(0.0f);
  engine::ui::TweenScale(*rect, 1.0f, kPopSeconds).SetEase(engine::Ease::OutBack);
}

// The object stays active and is only scaled to zero; its label keeps the last number while it
// shrinks.
void NotificationIcon::Hide() {
  currentValue = false;
  auto* rect = GetComponent<engine::ui::RectTransform>();
  if (rect == nullptr) return;
  engine::Tweens(GetWorld()).KillTweensOf(*rect);
  rect->scale = glm::vec2(1.0f);
  engine::ui::TweenScale(*rect, 0.0f, kPopSeconds);
}

void NotificationIcon::QuickHide() {
  GetObject().SetActive(false);
  currentValue = false;
}

void NotificationIcon::SetLabel(const std::string& label) {
  engine::ui::Text* shown = text.Get();
  if (shown != nullptr && shown->text != label) shown->text = label;
}

}  // namespace corvane
