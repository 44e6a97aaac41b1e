#pragma once

// Shows what each right match pays, as a drifting number where the pair meets on the interface.
// Once filled it binds itself as the CoinsReward of the context, until it is destroyed.

#include <memory>

#include <glm/vec2.hpp>

#include "di/injectable.h"
#include "di/self_binding.h"
#include "di/signal_connection.h"
#include "engine/scene/component.h"
#include "engine/scene/field_visitor.h"
#include "engine/scene/ref.h"
#include "engine/ui/canvas.h"

namespace corvane {
class InjectionBinder;
}

namespace engine {
class Resources;
}

namespace twindle {

class AreaSettings;
class RightMatch;
class ScreenOutline;

class CoinsReward final : public engine::Component, public corvane::IInjectable {
 public:
  void Visit(engine::FieldVisitor& visitor) override;
  void Inject(corvane::Injector& injector) override;
  void PostConstruct() override;

  // The centre merge point in canvas units from the canvas's lower left corner.
  [[nodiscard]] glm::vec2 UICenterPoint();

  // The interface's canvas: its scale turns pixels into canvas units.
  engine::Ref<engine::ui::Canvas> canvas;
  // A FiguresMatchScoreEffect anchored at its parent's lower left corner.
  engine::TemplateRef figuresMatchScoreEffect;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnRightMatch();

  std::shared_ptr<AreaSettings> areaSettings;
  std::shared_ptr<RightMatch> rightMatch;
  std::shared_ptr<ScreenOutline> screenOutline;
  std::shared_ptr<engine::Resources> resources;
  corvane::InjectionBinder* binder = nullptr;
  corvane::SelfBinding<CoinsReward> selfBinding;
  corvane::SignalConnection rightConnection;
};

}  // namespace twindle
