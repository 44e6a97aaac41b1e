#pragma once

#include "flow/splash_view.h"

namespace twindle {

// Shows and hides its object at once; the durations are not used.
class SimpleSplash final : public SplashView {
 public:
  void Init() override {}
  void Show(std::function<void()> onComplete, double duration) override;
  void Remove(std::function<void()> onComplete, double duration) override;
};

}  // namespace twindle
