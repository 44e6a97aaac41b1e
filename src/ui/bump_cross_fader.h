#pragma once

#include <functional>

#include "engine/scene/ref.h"
#include "engine/ui/canvas_group.h"
#include "ui/ui_fader.h"

namespace corvane {

// Pops its window in from a smaller scale while it fades in, and shrinks it a little while it
// fades out. The canvas group it fades is its object's own, added when there is none.
class BumpCrossFader final : public UiFader {
 public:
  static constexpr double kFadeInSeconds = 0.1;
  static constexpr double kFadeOutSeconds = 0.15;
  static constexpr float kFadeOutScale = 0.9f;

  void Visit(engine::FieldVisitor& visitor) override;

  void FadeIn(std::function<void()> onFinished) override;
  void FadeOut(std::function<void()> onFinished) override;

  // The scale it pops in from.
  float scale = 0.8f;
  // Seconds the pop takes.
  double time = 0.2;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::ui::CanvasGroup> group;
};

}  // namespace corvane
