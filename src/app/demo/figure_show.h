#pragma once

// `--show-figure NAME`: the figure "Levels/Figures/GatheredFigure_<NAME>" on its own, whole
// above and cut in two below, facing the camera, so that the contact sheet can draw every
// figure the same way.

#include "engine/scene/component.h"

namespace twindle {

class FigureShow final : public engine::Component {
 protected:
  void Start() override;
};

}  // namespace twindle
