#pragma once

// A weak hold on a retained command, for the callbacks that end its wait (a frame, a scene load,
// a view's completion). Those may come after the command is gone, dropped with its run when the
// binder goes; the handle then does nothing, so such a callback touches no freed command and
// continues nothing. Main thread only, as commands are.

#include <memory>
#include <string>
#include <utility>

namespace corvane {

class Command;

class ReleaseHandle {
 public:
  // Leads nowhere.
  ReleaseHandle() = default;

  // The command still exists; it may have been released already.
  [[nodiscard]] bool IsAlive() const { return !lifetime.expired(); }
  // Command::Release or Command::Fail when the command still exists; otherwise nothing.
  void Release() const;
  void Fail() const;
  void Fail(std::string reason) const;

 private:
  friend class Command;

  ReleaseHandle(Command& command, std::weak_ptr<const bool> lifetime)
      : command(&command), lifetime(std::move(lifetime)) {}

  Command* command = nullptr;
  std::weak_ptr<const bool> lifetime;
};

}  // namespace corvane
