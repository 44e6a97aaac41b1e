#pragma once

#include <string>

#include "engine/scene/component.h"
#include "flow/scenes.h"

namespace twindle {

// Sends a scene opened before the application root to the first scene, so that every start
// goes through the application context.
class StartSceneLoader final : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& visitor) override;

  std::string defaultSceneToLoad{Scenes::Splash};

 protected:
  void Awake() override;
};

}  // namespace twindle
