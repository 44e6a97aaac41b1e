#include "flow/simple_splash.h"

#include "engine/object.h"

namespace twindle {

void SimpleSplash::Show(std::function<void()> onComplete, double /*duration*/) {
  GetObject().SetActive(true);
  if (onComplete) onComplete();
}

void SimpleSplash::Remove(std::function<void()> onComplete, double /*duration*/) {
  GetObject().SetActive(false);
  if (onComplete) onComplete();
}

}  // namespace twindle
