#pragma once

#include <memory>

#include "di/injector.h"
#include "engine/scene/component.h"
#include "flow/flow_signals.h"

namespace twindle {

// Lives in the game scene: when it first runs it makes that scene active, and on the next frame
// announces it with GameSceneLoaded.
class GameSceneChecker final : public engine::Component, public corvane::IInjectable {
 public:
  void Inject(corvane::Injector& injector) override;

 protected:
  void Start() override;

 private:
  std::shared_ptr<GameSceneLoaded> gameSceneLoaded;
};

}  // namespace twindle
