#pragma once

#include "di/signal.h"

namespace corvane {

// Dispatched once every module is installed; the start-up sequence is bound to it.
class StartApp final : public Signal<> {};

}  // namespace corvane
