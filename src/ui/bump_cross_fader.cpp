/*
 * Animates a window's scale and opacity together when it opens and closes. Awake settles which
 * canvas group is faded, so it must run before either fade can change the opacity. Each fade
 * reports its end through one of its two tweens.
 */
#include "ui/bump_cross_fader.h"

#include <utility>

#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"
#include "engine/tween/ease.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace corvane {

void BumpCrossFader::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "scale", scale);
  engine::VisitField(visitor, "time", time);
}

void BumpCrossFader::Awake() {
  auto* own = GetComponent<engine::ui::CanvasGroup>();
  group = own != nullptr ? own : &GetObject().AddComponent<engine::ui::CanvasGroup>();
}

void BumpCrossFader::FadeIn(std::function<void()> onFinished) {
  if (engine::ui::CanvasGroup* fading = group.Get()) {
    fading->alpha = 0.0f;
    engine::ui::TweenAlpha(*fading, 1.0f, kFadeInSeconds);
  }
  auto* rect = GetComponent<engine::ui::RectTransform>();
  if (rect == nullptr) {
    FinishNow(onFinished);
    return;
  }
  // Read before it is overwritten, as the pop's goal: a window at scale 1 jumps to 0.8 and grows
  // back, briefly overshooting because of OutBack. The scale tween carries the callback, since by
  // default it takes 0.2 seconds against 0.1 for the opacity.
  const glm::vec2 rest = rect->scale;
  rect->scale = glm::vec2(scale);
  engine::ui::TweenScale(*rect, rest, time)
      .SetEase(engine::Ease::OutBack)
      .OnComplete(WhileObjectLives(std::move(onFinished)));
}

void BumpCrossFader::FadeOut(std::function<void()> onFinished) {
  // A window already gone gets no callback at all, unlike one that merely lacks a part, which
  // finishes at once.
  if (IsObjectGone()) return;
  auto* rect = GetComponent<engine::ui::RectTransform>();
  engine::ui::CanvasGroup* fading = group.Get();
  if (rect == nullptr || fading == nullptr) {
    FinishNow(onFinished);
    return;
  }
  // Shown again, the window pops back to the scale it had before it shrank.
  const glm::vec2 rest = rect->scale;
  const engine::Ref<engine::ui::RectTransform> shrunk(rect);
  engine::ui::TweenScale(*rect, kFadeOutScale, kFadeOutSeconds);
  engine::ui::TweenAlpha(*fading, 0.0f, kFadeOutSeconds)
      .OnComplete([shrunk, rest, finished = WhileObjectLives(std::move(onFinished))] {
        // The scale is put back once the window is fully transparent, so the jump is not seen, and
        // before the callback, which may show the window again.
        if (engine::ui::RectTransform* restored = shrunk.Get()) restored->scale = rest;
        if (finished) finished();
      });
}

}  // namespace corvane
