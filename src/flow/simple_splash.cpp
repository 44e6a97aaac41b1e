/*
 * Appears at once when shown; when removed, it either hides within the call or leaves the rest of
 * the wait to a routine. Awake and Show both stamp the time that Remove counts from.
 */
#include "flow/simple_splash.h"

#include <utility>

#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "engine/scene/world.h"

namespace twindle {

namespace {

// The callback is taken by value because Remove has returned by the time it runs.
engine::Routine HideAfter(engine::Object& splash, double seconds,
                          std::function<void()> onComplete) {
  co_await engine::WaitForSecondsRealtime{seconds};
  splash.SetActive(false);
  if (onComplete) onComplete();
}

}  // namespace

void SimpleSplash::Visit(engine::FieldVisitor& visitor) {
  visitor.Field("minimumShownSeconds", minimumShownSeconds);
}

void SimpleSplash::Awake() {
  shownSince = GetWorld().GetTime().realtimeSinceStartup;
}

void SimpleSplash::Show(std::function<void()> onComplete, double /*duration*/) {
  GetObject().SetActive(true);
  shownSince = GetWorld().GetTime().realtimeSinceStartup;
  if (onComplete) onComplete();
}

void SimpleSplash::Remove(std::function<void()> onComplete, double /*duration*/) {
  // Stamped at 2.0 with a minimum of 1.5, a call at 3.0 leaves 0.5 seconds to wait; from 3.5 on,
  // it hides immediately.
  const double remaining =
      shownSince + minimumShownSeconds - GetWorld().GetTime().realtimeSinceStartup;
  if (remaining <= 0.0) {
    GetObject().SetActive(false);
    if (onComplete) onComplete();
    return;
  }
  GetWorld().Routines().Start(HideAfter(GetObject(), remaining, std::move(onComplete)),
                              engine::Ref<engine::Object>(GetObject()));
}

}  // namespace twindle
