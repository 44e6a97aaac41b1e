#pragma once

#include "di/signal.h"

namespace twindle {

// A right pair has just reached the centre merge point.
class RightMatch final : public corvane::Signal<> {};
// A wrong pair has finished shaking.
class WrongMatch final : public corvane::Signal<> {};

}  // namespace twindle
