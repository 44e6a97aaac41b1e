#include "ui/clouds_fader.h"

#include <utility>

#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "engine/scene/routine_runner.h"
#include "engine/scene/world.h"

namespace corvane {

namespace {

// Holds no fader, window or clouds, only references to them, so that it may outlive them all.
engine::Routine AfterRealSeconds(double seconds, std::function<void()> action) {
  co_await engine::WaitForSecondsRealtime{seconds};
  action();
}

}  // namespace

void CloudsFader::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "duration", duration);
}

void CloudsFader::Awake() {
  clouds = GetWorld().FindObjectOfType<CloudsTransition>();
}

void CloudsFader::FadeIn(std::function<void()> onFinished) {
  if (!clouds.IsAlive()) {
    FinishNow(onFinished);
    return;
  }
  GetObject().SetActive(false);
  clouds->Show();
  const engine::Ref<engine::Object> window(GetObject());
  std::function<void()> finish = WhileObjectLives([window, finished = std::move(onFinished)] {
    window->SetActive(true);
    if (finished) finished();
  });
  GetWorld().Routines().Start(
      AfterRealSeconds(duration, [finish = std::move(finish), shown = clouds] {
        finish();
        // The clouds go even when the window went first: they must not cover the screen for good.
        if (CloudsTransition* transition = shown.Get()) transition->Hide();
      }));
}

void CloudsFader::FadeOut(std::function<void()> onFinished) {
  if (!clouds.IsAlive()) {
    FinishNow(onFinished);
    return;
  }
  clouds->Show();
  GetWorld().Routines().Start(AfterRealSeconds(
      duration, [finish = WhileObjectLives(std::move(onFinished)), shown = clouds] {
        if (finish) finish();
        if (CloudsTransition* transition = shown.Get()) transition->Hide();
      }));
}

}  // namespace corvane
