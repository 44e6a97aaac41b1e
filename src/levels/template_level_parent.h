#pragma once

#include <memory>

#include "di/injectable.h"
#include "di/self_binding.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "flow/template_area.h"
#include "levels/level.h"

namespace corvane {
class InjectionBinder;
}

namespace twindle {

// Where the level's area is placed in the game scene. Once filled it binds itself as the
// TemplateLevelParent of the context, for the loading command, until it is destroyed.
class TemplateLevelParent final : public engine::Component, public corvane::IInjectable {
 public:
  void Inject(corvane::Injector& injector) override;
  void PostConstruct() override;

  // Replaces the placed area with a copy of the level's. The old copy goes at the end of the
  // frame, as every destroyed object does.
  void SetLevel(const Level& level);

  // The copy placed last; not alive once it is replaced or destroyed.
  [[nodiscard]] engine::Ref<TemplateArea> Area() const { return area; }

 protected:
  void OnDestroy() override;

 private:
  corvane::InjectionBinder* binder = nullptr;
  corvane::SelfBinding<TemplateLevelParent> selfBinding;
  engine::Ref<TemplateArea> area;
};

}  // namespace twindle
