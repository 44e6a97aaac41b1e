/*
 * Passes the end of a wait on to the command only while its lifetime token lives, since the raw
 * pointer may dangle afterwards.
 */
#include "di/release_handle.h"

#include <utility>

#include "di/command.h"

namespace corvane {

void ReleaseHandle::Release() const {
  if (IsAlive()) command->Release();
}

void ReleaseHandle::Fail() const {
  if (IsAlive()) command->Fail();
}

void ReleaseHandle::Fail(std::string reason) const {
  if (IsAlive()) command->Fail(std::move(reason));
}

}  // namespace corvane
