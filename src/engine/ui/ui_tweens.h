#pragma once

// Tweens of the interface's looks, made by the tween engine of the element's world and bound to
// the component they change: once it is destroyed they stop without calling back. Each throws
// TweenError for a value or duration that is not finite, or an element in no world.

#include <glm/vec2.hpp>

#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

Tween TweenAnchoredPosition(RectTransform& transform, glm::vec2 end, double duration);
Tween TweenScale(RectTransform& transform, glm::vec2 end, double duration);
Tween TweenScale(RectTransform& transform, float end, double duration);
Tween TweenAlpha(CanvasGroup& group, float end, double duration);

}  // namespace engine::ui
