/*
 * Passes show and remove calls on to the view that Init looks up in the world. Inject must come
 * before Init, which needs that world.
 */
#include "flow/splash.h"

#include "engine/log/log.h"
#include "engine/scene/world.h"

namespace twindle {

void Splash::Inject(corvane::Injector& injector) {
  world = injector.Get<engine::World>();
}

void Splash::Init() {
  // Inactive objects are searched too, so a splash that is switched off in its scene is still
  // found.
  view = world->FindObjectOfType<SplashView>(engine::Inactive::Include);
  if (!view) {
    engine::log::Warning("No splash view in the loaded scenes; the game starts without one");
    return;
  }
  view->Init();
}

void Splash::Show(std::function<void()> onComplete, double duration) {
  Forward(&SplashView::Show, std::move(onComplete), duration);
}

void Splash::Remove(std::function<void()> onComplete, double duration) {
  Forward(&SplashView::Remove, std::move(onComplete), duration);
}

void Splash::Forward(ViewStep step, std::function<void()> onComplete, double duration) {
  // The callback runs even without a view, so a sequence held by RemoveSplashCommand is still
  // released.
  if (SplashView* shown = view.Get()) {
    (shown->*step)(std::move(onComplete), duration);
  } else if (onComplete) {
    onComplete();
  }
}

}  // namespace twindle
