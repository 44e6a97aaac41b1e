#pragma once

// Writes one of the authored exclamations, picked at random, into its text element.

#include <memory>
#include <string>
#include <vector>

#include "di/injectable.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/text.h"

namespace engine {
class RandomStreams;
}

namespace twindle {

class PhraseSetter final : public engine::Component, public corvane::IInjectable {
 public:
  void Inject(corvane::Injector& injector) override;
  void Visit(engine::FieldVisitor& visitor) override;

  std::vector<std::string> phrases;
  engine::Ref<engine::ui::Text> phrase;

 protected:
  void Start() override;

 private:
  std::shared_ptr<engine::RandomStreams> randomStreams;
};

}  // namespace twindle
