/*
 * Puts up one model when a level ends and removes it at the next start, with both handlers sharing
 * the reference to the current copy. Start makes the connections, so Inject must come first.
 */
#include "game/emoji_controller.h"

#include <cstddef>

#include <glm/gtc/quaternion.hpp>

#include "di/injection_binder.h"
#include "di/injector.h"
#include "engine/log/log.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "levels/level_flow_signals.h"
#include "levels/level_provider.h"

namespace twindle {

void EmojiController::Inject(corvane::Injector& injector) {
  // The game scene also opens without the level flow (start-up checks, previews): then there is
  // no level to end and the view stays idle.
  const corvane::InjectionBinder& binder = injector.Binder();
  // All three bindings are checked before any is taken, so the pointers are either all set or all
  // null. That is why Start can test just one of them.
  if (!binder.HasBinding<LevelEnded>() || !binder.HasBinding<LevelStarted>() ||
      !binder.HasBinding<ILevelProvider>())
    return;
  levelEnded = injector.Get<LevelEnded>();
  levelStarted = injector.Get<LevelStarted>();
  levelProvider = injector.Get<ILevelProvider>();
}

void EmojiController::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "emojis", emojis);
  engine::VisitField(visitor, "emojiPosition", emojiPosition);
  engine::VisitField(visitor, "emojiRotation", emojiRotation);
}

void EmojiController::Start() {
  if (levelProvider == nullptr) return;
  levelEndedConnection = levelEnded->Connect([this] { ShowEmoji(); });
  levelStartedConnection = levelStarted->Connect([this] { HideEmoji(); });
}

void EmojiController::OnDestroy() {
  levelEndedConnection.Disconnect();
  levelStartedConnection.Disconnect();
}

void EmojiController::ShowEmoji() {
  if (emojis.empty()) {
    engine::log::Warning("EmojiController: no emoji templates, none is shown");
    return;
  }
  const auto count = static_cast<int>(emojis.size());
  // The remainder takes the sign of the level number, so the count is added and the remainder
  // taken again. With 3 templates, level 7 gives 1 and level -1 gives 2. The empty check above
  // also prevents a division by zero.
  const int index = ((levelProvider->CurrentLevelNumber() % count) + count) % count;
  const engine::TemplateRef& chosen = emojis[static_cast<std::size_t>(index)];
  // Returns before HideEmoji, so an emoji already on show stays.
  if (!chosen.IsSet()) {
    engine::log::Warning("EmojiController: emoji template {} is not set, none is shown", index);
    return;
  }
  // Two ends without a start between them show one emoji, not two.
  HideEmoji();
  // The offset is added along the world axes; the controller's own rotation does not turn it.
  const glm::vec3 position = GetObject().GetTransform().Position() + emojiPosition;
  const glm::quat rotation(glm::radians(emojiRotation));
  instantiatedEmoji = &GetWorld().Instantiate(*chosen.value, &GetObject(), position, rotation);
}

void EmojiController::HideEmoji() {
  if (engine::Object* shown = instantiatedEmoji.Get()) GetWorld().Destroy(*shown);
  // Cleared at once, so InstantiatedEmoji() stops returning the old copy as soon as this method
  // ends.
  instantiatedEmoji = {};
}

}  // namespace twindle
