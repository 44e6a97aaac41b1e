#include "game/phrase_setter.h"

#include <cstdint>

#include "di/injection_binder.h"
#include "di/injector.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/scene/field_visitor.h"
#include "game/world_random_streams.h"

namespace twindle {

void PhraseSetter::Inject(corvane::Injector& injector) {
  // Window previews run without the run's streams; they show a phrase all the same.
  if (injector.Binder().HasBinding<engine::RandomStreams>())
    randomStreams = injector.Get<engine::RandomStreams>();
}

void PhraseSetter::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "phrases", phrases);
  engine::VisitField(visitor, "phrase", phrase);
}

void PhraseSetter::Start() {
  engine::ui::Text* text = phrase.Get();
  if (text == nullptr || phrases.empty()) {
    engine::log::Warning("PhraseSetter: no phrases or no text to show one in");
    return;
  }
  // From the run's seed, so that a replay shows the same words.
  static const engine::RandomStreams kUninjected{0};
  engine::RandomStream& random =
      WorldRandomStreams::Get(GetWorld(), randomStreams ? *randomStreams : kUninjected, "phrases");
  const auto index = random.Range(0, static_cast<std::int64_t>(phrases.size()));
  text->text = phrases[static_cast<std::size_t>(index)] + "!";
}

}  // namespace twindle
