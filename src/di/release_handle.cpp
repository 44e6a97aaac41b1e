#include "di/release_handle.h"

#include "di/command.h"

namespace corvane {

void ReleaseHandle::Release() const {
  if (IsAlive()) command->Release();
}

void ReleaseHandle::Fail() const {
  if (IsAlive()) command->Fail();
}

}  // namespace corvane
