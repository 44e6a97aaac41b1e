#pragma once

#include "engine/scene/component.h"

namespace twindle {

// Marks the child of a half that holds its cubes.
class CubesRoot final : public engine::Component {};

}  // namespace twindle
