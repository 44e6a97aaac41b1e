#pragma once

#include "flow/splash_view.h"

namespace twindle {

// Shows and hides its object; the durations are not used. So that a quick start does not just
// flash it, it stays up at least `minimumShownSeconds` after it woke, on the engine's unscaled
// clock: a stopped game clock must not hold the start.
class SimpleSplash final : public SplashView {
 public:
  void Visit(engine::FieldVisitor& visitor) override;

  void Init() override {}
  void Show(std::function<void()> onComplete, double duration) override;
  void Remove(std::function<void()> onComplete, double duration) override;

  double minimumShownSeconds = 0.0;

 protected:
  void Awake() override;

 private:
  double shownSince = 0.0;
};

}  // namespace twindle
