#pragma once

#include "di/signal.h"

namespace twindle {

// FPSCounter has finished a window of frame times.
class FPSCounterSignal final : public corvane::Signal<> {};

}  // namespace twindle
