#pragma once

// One step of a signal's command sequence, made anew for each run and injected before Execute
// (the dispatch's arguments are injectable by their types).
//
// A command that calls Retain holds its sequence after Execute returns; Release continues it,
// frames later if need be, from anywhere on the main thread: the next command runs inside that
// Release call. Fail and Cancel end the sequence: no later command of that run starts. Release,
// Fail and Cancel may destroy the command, so make them the last thing it does.
//
// A held command goes with its run when the binder goes, so a callback that ends its wait (a
// frame, a scene load, a view's completion) may come after it: such a callback reaches the
// command only through the ReleaseHandle that Retain returns, never through `this`.

#include <memory>
#include <string>
#include <string_view>

#include "di/injectable.h"
#include "di/release_handle.h"

namespace corvane {

class CommandRun;

class Command : public IInjectable {
 public:
  Command() = default;
  ~Command() override;

  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  virtual void Execute() = 0;

  // Throws std::logic_error after a Release. The handle stays valid while the command lives.
  ReleaseHandle Retain();
  // Throws std::logic_error ("<type> was released twice") when released already or not retained.
  void Release();
  void Fail();
  // Fails with the reason that the sequence's stop handler is told.
  void Fail(std::string reason);
  void Cancel();

  // Retained and not yet released.
  [[nodiscard]] bool IsRetained() const { return retained; }
  [[nodiscard]] bool IsCancelled() const { return cancelled; }
  [[nodiscard]] bool IsFailed() const { return failed; }
  // Empty unless it failed with one.
  [[nodiscard]] const std::string& FailureReason() const { return failureReason; }

 private:
  friend class CommandRun;

  [[nodiscard]] std::string DescribedType() const;
  void Stop();

  std::weak_ptr<CommandRun> run;
  // Made at the first Retain; its end tells the release handles that the command is gone.
  std::shared_ptr<const bool> lifetime;
  std::string_view typeName;
  std::string failureReason;
  bool retained = false;
  bool released = false;
  bool cancelled = false;
  bool failed = false;
};

}  // namespace corvane
