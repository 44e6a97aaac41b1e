/*
 * Builds tweens over single fields of interface components. Each public function picks a field and
 * passes it to FieldTween, which finds the world's tween engine and binds the tween to the
 * component.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/scene/world.h"
#include "engine/tween/tween_engine.h"
#include "engine/tween/tween_error.h"

namespace engine::ui {

namespace {

TweenEngine& TweensOf(const Component& component) {
  World* world = component.GetObject().GetWorld();
  // Checked before the world is dereferenced, so a detached element gives an error and no tween is
  // made.
  if (world == nullptr) throw TweenError("Tween: the object is not in a world");
  return Tweens(*world);
}

// The field lives as long as its component, and the tween stops when the component goes.
template <typename T, typename C>
Tween FieldTween(C& component, T& field, const T& end, double duration) {
  // The lambdas outlive this call, so they copy a pointer to the field; binding the tween to the
  // component keeps that pointer from being used after the field is gone.
  T* value = &field;
  return TweensOf(component)
      .template To<T>([value] { return *value; }, [value](const T& written) { *value = written; },
                      end, duration)
      .SetTarget(component);
}

}  // namespace

Tween TweenAnchoredPosition(RectTransform& transform, glm::vec2 end, double duration) {
  return FieldTween(transform, transform.layout.anchoredPosition, end, duration);
}

Tween TweenScale(RectTransform& transform, glm::vec2 end, double duration) {
  return FieldTween(transform, transform.scale, end, duration);
}

Tween TweenScale(RectTransform& transform, float end, double duration) {
  return TweenScale(transform, glm::vec2(end), duration);
}

Tween TweenAlpha(CanvasGroup& group, float end, double duration) {
  return FieldTween(group, group.alpha, end, duration);
}

}  // namespace engine::ui
