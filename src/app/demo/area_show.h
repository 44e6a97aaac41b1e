#pragma once

// `--show-area ID`: the area "Levels/Generated/<ID>" on its own, its whole figures made and cut,
// the left halves in a left column and the right ones, moved along by one row, in a right
// column, under a camera that looks down on them, so that a screenshot shows the level as
// authored.

#include "engine/scene/component.h"

namespace twindle {

class AreaShow final : public engine::Component {
 protected:
  void Start() override;
};

}  // namespace twindle
