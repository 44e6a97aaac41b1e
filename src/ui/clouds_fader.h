#pragma once

#include <functional>

#include "engine/scene/ref.h"
#include "ui/clouds_transition.h"
#include "ui/ui_fader.h"

namespace corvane {

// Swaps its window in or out behind the scene's clouds: the clouds come in, and `duration`
// seconds of real time later the window's step finishes and they go. Without clouds in the
// scene the window opens and closes at once.
class CloudsFader final : public UiFader {
 public:
  void Visit(engine::FieldVisitor& visitor) override;

  void FadeIn(std::function<void()> onFinished) override;
  void FadeOut(std::function<void()> onFinished) override;

  // Seconds, real time.
  double duration = 1.0;

 protected:
  void Awake() override;

 private:
  engine::Ref<CloudsTransition> clouds;
};

}  // namespace corvane
