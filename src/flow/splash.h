#pragma once

#include <functional>
#include <memory>

#include "di/injector.h"
#include "engine/scene/ref.h"
#include "flow/splash_view.h"

namespace engine {
class World;
}

namespace twindle {

class ISplash {
 public:
  virtual ~ISplash() = default;
  virtual void Init() = 0;
  // Seconds; `onComplete` runs once the splash is shown or gone.
  virtual void Show(std::function<void()> onComplete, double duration) = 0;
  virtual void Remove(std::function<void()> onComplete, double duration) = 0;
};

// The splash view found in the loaded scenes. Without one the game still starts: showing and
// removing then complete at once.
class Splash final : public ISplash {
 public:
  void Inject(corvane::Injector& injector);

  void Init() override;
  void Show(std::function<void()> onComplete, double duration) override;
  void Remove(std::function<void()> onComplete, double duration) override;
  void Show(double duration) { Show({}, duration); }
  void Remove(double duration) { Remove({}, duration); }

 private:
  using ViewStep = void (SplashView::*)(std::function<void()>, double);
  void Forward(ViewStep step, std::function<void()> onComplete, double duration);

  std::shared_ptr<engine::World> world;
  engine::Ref<SplashView> view;
};

}  // namespace twindle
