#include "flow/wait_frame_command.h"

#include <functional>

#include "di/injector.h"

namespace twindle {

namespace {

engine::Routine ReleaseNextFrame(std::function<void()> release) {
  co_await engine::NextFrame();
  release();
}

}  // namespace

void WaitFrameCommand::Inject(corvane::Injector& injector) {
  routines = injector.Get<corvane::IRoutineProvider>();
}

void WaitFrameCommand::Execute() {
  Retain();
  routines->StartRoutine(ReleaseNextFrame([this] { Release(); }));
}

}  // namespace twindle
