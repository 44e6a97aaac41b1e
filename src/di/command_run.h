#pragma once

// One dispatch's pass through a signal's commands. It knows its sequence and the binder only
// weakly: a command released after its context is gone continues nothing.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "di/injected_arguments.h"

namespace corvane {

class Command;
class CommandSequence;

class CommandRun final : public std::enable_shared_from_this<CommandRun> {
 public:
  CommandRun(std::weak_ptr<CommandSequence> sequence, InjectedArguments arguments);
  ~CommandRun();

  CommandRun(const CommandRun&) = delete;
  CommandRun& operator=(const CommandRun&) = delete;

  // Runs commands until one holds the run, the run stops, or none is left. An exception from a
  // command leaves through here, and the run is dropped.
  void Advance();

  void OnReleased(Command& command);
  // The command failed or was cancelled.
  void OnStopped(Command& command);

 private:
  void RunNext(CommandSequence& sequence);
  void Drop();
  // Out of the retained list, kept alive for the caller; null when it was not holding the run.
  [[nodiscard]] std::shared_ptr<Command> TakeRetained(Command& command);
  void NoteStop(const Command& command);

  std::weak_ptr<CommandSequence> sequence;
  InjectedArguments arguments;
  std::size_t next = 0;
  // Commands that hold the run: at most one in a sequence.
  std::vector<std::shared_ptr<Command>> retained;
  bool advancing = false;
  bool stopped = false;
  // Once held, an exception no longer leaves through Dispatch: the stop handler hears of it.
  bool held = false;
  // Told to the sequence's stop handler once this pass is over.
  std::optional<std::string> stopReason;
};

}  // namespace corvane
