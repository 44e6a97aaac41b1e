#pragma once

#include "engine/scene/component.h"

namespace twindle {

// The first scene's only job: a frame later it adds the loader scene and, once that is in,
// unloads its own scene.
class InitialSplash final : public engine::Component {
 protected:
  void Start() override;
};

}  // namespace twindle
