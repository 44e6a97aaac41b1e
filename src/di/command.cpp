/*
 * Tracks whether a command is retained, released, failed or cancelled, and passes changes to its
 * run through a weak pointer. If the run is gone, the flags still change but nothing continues. A
 * repeated Fail keeps the first reason.
 */
#include "di/command.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "di/command_run.h"
#include "di/type_name.h"

namespace corvane {

Command::~Command() = default;

ReleaseHandle Command::Retain() {
  if (released) throw std::logic_error(DescribedType() + " was retained after its release");
  // A flag, not a count: after two Retain calls a single Release continues the run.
  retained = true;
  if (lifetime == nullptr) lifetime = std::make_shared<const bool>(true);
  return ReleaseHandle(*this, lifetime);
}

void Command::Release() {
  if (released) throw std::logic_error(DescribedType() + " was released twice");
  if (!retained) throw std::logic_error(DescribedType() + " was released without being retained");
  // Both flags change before the run is told, since after a Release inside Execute the run learns
  // of it only by reading them.
  retained = false;
  released = true;
  // The run may destroy this command: nothing below touches it.
  if (const auto current = run.lock()) current->OnReleased(*this);
}

void Command::Fail() {
  Fail({});
}

void Command::Fail(std::string reason) {
  if (failed) return;
  failed = true;
  failureReason = std::move(reason);
  Stop();
}

void Command::Cancel() {
  if (cancelled) return;
  cancelled = true;
  Stop();
}

std::string Command::DescribedType() const {
  if (!typeName.empty()) return std::string(typeName);
  return DemangledTypeName(typeid(*this));
}

void Command::Stop() {
  if (const auto current = run.lock()) current->OnStopped(*this);
}

}  // namespace corvane
