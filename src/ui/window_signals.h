#pragma once

#include "di/signal.h"
#include "engine/scene/ref.h"

namespace corvane {

class Window;

// The steps of every window, for listeners outside it; each carries the window.
class WindowOpening final : public Signal<engine::Ref<Window>> {};
class WindowOpened final : public Signal<engine::Ref<Window>> {};
class WindowClosing final : public Signal<engine::Ref<Window>> {};
class WindowClosed final : public Signal<engine::Ref<Window>> {};

}  // namespace corvane
