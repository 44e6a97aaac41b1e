#pragma once

// Shows an emoji model when a level ends, one of the authored templates by level number, and
// takes it away when the next level starts.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "di/injectable.h"
#include "di/signal_connection.h"
#include "engine/scene/component.h"
#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace twindle {

class ILevelProvider;
class LevelEnded;
class LevelStarted;

class EmojiController final : public engine::Component, public corvane::IInjectable {
 public:
  void Inject(corvane::Injector& injector) override;
  void Visit(engine::FieldVisitor& visitor) override;

  // The copy on show; not alive when there is none.
  [[nodiscard]] engine::Ref<engine::Object> InstantiatedEmoji() const { return instantiatedEmoji; }

  std::vector<engine::TemplateRef> emojis;
  // From the controller's world position.
  glm::vec3 emojiPosition{0.0f};
  // Euler angles, degrees.
  glm::vec3 emojiRotation{0.0f};

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowEmoji();
  void HideEmoji();

  std::shared_ptr<LevelEnded> levelEnded;
  std::shared_ptr<LevelStarted> levelStarted;
  std::shared_ptr<ILevelProvider> levelProvider;
  corvane::SignalConnection levelEndedConnection;
  corvane::SignalConnection levelStartedConnection;
  engine::Ref<engine::Object> instantiatedEmoji;
};

}  // namespace twindle
