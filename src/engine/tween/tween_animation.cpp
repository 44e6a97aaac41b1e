/*
 * Builds a tween from the fields of a component and keeps its handle for later control. Play and
 * Restart reuse the kept tween while it is active and otherwise call Make, which gets a value
 * tween for the kind and applies the shared settings. Fields changed afterwards take effect when
 * the next tween is made, except autoKill, which SetAutoKill passes on at once.
 */
#include "engine/tween/tween_animation.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_engine.h"
#include "engine/tween/tween_error.h"

namespace engine {

void TweenAnimation::Visit(FieldVisitor& visitor) {
  VisitField(visitor, "id", id);
  VisitField(visitor, "kind", kind);
  VisitField(visitor, "endValue", endValue);
  VisitField(visitor, "relative", relative);
  VisitField(visitor, "duration", duration);
  VisitField(visitor, "delay", delay);
  VisitField(visitor, "ease", ease);
  VisitField(visitor, "loops", loops);
  VisitField(visitor, "loopType", loopType);
  VisitField(visitor, "autoPlay", autoPlay);
  VisitField(visitor, "autoKill", autoKill);
}

void TweenAnimation::SetAutoKill(bool value) {
  autoKill = value;
  if (tween.IsActive()) tween.SetAutoKill(value);
}

bool TweenAnimation::PlayById(std::string_view animationId) {
  if (animationId != id) return false;
  // Starts over even when it is already playing.
  Restart();
  return true;
}

void TweenAnimation::Play() {
  if (tween.IsActive() && !tween.IsComplete()) {
    tween.Play();
    return;
  }
  // Reached with a tween that was kept after completing as well as with none, so both play from
  // the start.
  Restart();
}

void TweenAnimation::Restart() {
  if (tween.IsActive()) {
    // The live tween goes back to the start values it captured the first time; a new one reads the
    // current ones.
    tween.Restart();
    return;
  }
  tween = Make();
}

void TweenAnimation::Pause() {
  if (tween.IsActive()) tween.Pause();
}

void TweenAnimation::Kill() {
  tween.Kill();
  tween = Tween();
}

void TweenAnimation::Start() {
  if (autoPlay) Play();
}

void TweenAnimation::OnDestroy() {
  if (tween.IsActive()) tween.Kill();
}

Tween TweenAnimation::Make() {
  Tween made = MakeValueTween();
  made.SetEase(ease).SetDelay(delay).SetLoops(loops, loopType).SetAutoKill(autoKill);
  // Shake is left out because its end value is an offset already.
  if (relative && kind != TweenAnimationKind::Shake) made.SetRelative();
  return made;
}

Tween TweenAnimation::MakeValueTween() {
  Object& object = GetObject();
  const glm::vec3 end(endValue);
  switch (kind) {
    case TweenAnimationKind::Position: return TweenLocalPosition(object, end, duration);
    case TweenAnimationKind::Rotation:
      // An `endValue.y` of 90 becomes about 1.571 radians, a quarter turn about y.
      return TweenLocalRotation(object, glm::quat(glm::radians(end)), duration);
    case TweenAnimationKind::Scale: return TweenLocalScale(object, end, duration);
    case TweenAnimationKind::Shake: {
      Transform& transform = object.GetTransform();
      return Tweens(GetWorld())
          .Punch([&transform] { return transform.LocalPosition(); },
                 [&transform](const glm::vec3& value) { transform.SetLocalPosition(value); }, end,
                 duration)
          .SetTarget(*this);
    }
    // Both need the mesh renderer, so they go on below the switch.
    case TweenAnimationKind::Color:
    case TweenAnimationKind::Fade: break;
  }
  auto* renderer = object.GetComponent<MeshRenderer>();
  if (renderer == nullptr) throw TweenError("TweenAnimation: no mesh renderer to colour");
  if (kind == TweenAnimationKind::Color) {
    return Tweens(GetWorld())
        .To<glm::vec4>([renderer] { return renderer->Color(); },
                       [renderer](const glm::vec4& value) { renderer->SetColor(value); }, endValue,
                       duration)
        .SetTarget(*this);
  }
  return Tweens(GetWorld())
      .To<float>([renderer] { return renderer->Color().a; },
                 [renderer](const float& value) {
                   // Reading the colour again at each step keeps changes made to r, g and b
                   // meanwhile.
                   glm::vec4 color = renderer->Color();
                   color.a = value;
                   renderer->SetColor(color);
                 },
                 endValue.x, duration)
      .SetTarget(*this);
}

}  // namespace engine
