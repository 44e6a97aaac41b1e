/*
 * The handle from Retain() travels inside the callback given to InvokeNextFrame, and releasing it
 * there lets the sequence go on.
 */
#include "flow/wait_frame_command.h"

#include "di/injector.h"
#include "util/execute_in_next_frame.h"

namespace twindle {

void WaitFrameCommand::Inject(corvane::Injector& injector) {
  routines = injector.Get<corvane::IRoutineProvider>();
}

void WaitFrameCommand::Execute() {
  routines->StartRoutine(corvane::InvokeNextFrame([release = Retain()] { release.Release(); }));
}

}  // namespace twindle
