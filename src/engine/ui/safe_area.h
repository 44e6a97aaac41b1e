#pragma once

// Fits its element to the part of the screen that no notch or rounded corner covers, as the
// canvas was told it.

#include "engine/scene/component.h"

namespace engine::ui {

class SafeArea : public Component {};

}  // namespace engine::ui
