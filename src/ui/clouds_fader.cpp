#include "ui/clouds_fader.h"

#include <utility>

#include "engine/loop/engine.h"
#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace corvane {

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
  GetWorld().GetEngine().After(duration, [this, finished = std::move(onFinished)] {
    GetObject().SetActive(true);
    if (finished) finished();
    clouds->Hide();
  });
}

void CloudsFader::FadeOut(std::function<void()> onFinished) {
  if (!clouds.IsAlive()) {
    FinishNow(onFinished);
    return;
  }
  clouds->Show();
  GetWorld().GetEngine().After(duration, [this, finished = std::move(onFinished)] {
    if (finished) finished();
    clouds->Hide();
  });
}

}  // namespace corvane
