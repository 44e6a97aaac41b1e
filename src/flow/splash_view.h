#pragma once

#include <functional>

#include "engine/scene/component.h"

namespace twindle {

// What the player sees while the game starts. It lives in a scene that stays loaded.
class SplashView : public engine::Component {
 public:
  virtual void Init() = 0;
  // Seconds; `onComplete` runs once the view is shown or gone.
  virtual void Show(std::function<void()> onComplete, double duration) = 0;
  virtual void Remove(std::function<void()> onComplete, double duration) = 0;
};

}  // namespace twindle
