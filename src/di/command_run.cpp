/*
 * Steps one dispatch through its sequence's commands: Advance runs them until one holds the run,
 * one stops it or none is left, and a later release or stop of a holding command calls Advance
 * again. The sequence owns a held run and the run owns its retained commands, while the pointers
 * back are weak, so no ownership cycle forms. The entry points keep a shared_ptr to the run, since
 * leaving the held list may drop its last other owner.
 */
#include "di/command_run.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "di/command.h"
#include "di/command_sequence.h"
#include "di/injector.h"

namespace corvane {

namespace {

std::string DescribeCurrentException() {
  try {
    throw;
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "an exception that is not a std::exception";
  }
}

}  // namespace

CommandRun::CommandRun(std::weak_ptr<CommandSequence> sequence, InjectedArguments arguments)
    : sequence(std::move(sequence)), arguments(std::move(arguments)) {}

CommandRun::~CommandRun() = default;

void CommandRun::Advance() {
  // A command's Release may land here while this run is already stepping (outside a sequence).
  if (advancing) return;
  const auto self = shared_from_this();
  const auto owner = sequence.lock();
  if (owner == nullptr) {
    Drop();
    return;
  }
  if (!owner->IsBinderAlive()) {
    Drop();
    owner->Unhold(*this);
    return;
  }
  advancing = true;
  try {
    while (!stopped && next < owner->commands.size() && (!owner->inSequence || retained.empty()))
      RunNext(*owner);
  } catch (...) {
    advancing = false;
    Drop();
    owner->Unhold(*this);
    if (held) owner->ReportStop(DescribeCurrentException());
    throw;
  }
  advancing = false;
  // With three commands in sequence where the second retains, the loop ends with next at 2 and the
  // run is held. Its Release empties the retained list, the third runs, next becomes 3 and the run
  // is let go.
  const bool ended = stopped || next >= owner->commands.size();
  // Outside a sequence a run can be stopped or out of commands and still have retained ones, so it
  // stays held until they are done.
  if (retained.empty() && ended) {
    owner->Unhold(*this);
  } else {
    owner->Hold(self);
    held = true;
  }
  // The exchange clears the reason before the handler is called, so a handler that leads back here
  // cannot cause a second report.
  if (stopReason) owner->ReportStop(*std::exchange(stopReason, std::nullopt));
}

void CommandRun::RunNext(CommandSequence& owner) {
  // A copy, because a constructor or an injection that adds commands could reallocate the vector
  // under a reference.
  const CommandEntry entry = owner.commands[next++];
  const std::shared_ptr<Command> command = entry.make();
  // Set before injection, so that a Fail from PostConstruct already finds the run and the name;
  // the outcome is still read only after Execute.
  command->run = weak_from_this();
  command->typeName = entry.typeName;
  {
    Injector injector(owner.binder, arguments);
    entry.inject(injector, *command);
  }
  command->Execute();
  if (command->IsFailed() || command->IsCancelled()) {
    stopped = true;
    NoteStop(*command);
    return;
  }
  if (command->IsRetained()) retained.push_back(command);
}

// A command released, failed or cancelled inside its own Execute is not in the retained list yet:
// the run reads its state once Execute returns.
void CommandRun::OnReleased(Command& command) {
  const auto self = shared_from_this();
  // Keeps the command alive until Advance returns, as its own Release is still on the call stack.
  const std::shared_ptr<Command> released = TakeRetained(command);
  if (released == nullptr) return;
  Advance();
}

void CommandRun::OnStopped(Command& command) {
  const auto self = shared_from_this();
  const std::shared_ptr<Command> ended = TakeRetained(command);
  // Not holding the run: its part is over, too late to stop anything.
  if (ended == nullptr) return;
  stopped = true;
  NoteStop(*ended);
  Advance();
}

void CommandRun::NoteStop(const Command& command) {
  // While one reason waits to be reported, later ones are ignored. A command both failed and
  // cancelled counts as failed.
  if (stopReason) return;
  if (!command.IsFailed()) {
    stopReason = command.DescribedType() + " was cancelled";
  } else if (command.FailureReason().empty()) {
    stopReason = command.DescribedType() + " failed";
  } else {
    stopReason = command.FailureReason();
  }
}

std::shared_ptr<Command> CommandRun::TakeRetained(Command& command) {
  const auto found = std::find_if(retained.begin(), retained.end(),
                                  [&command](const auto& held) { return held.get() == &command; });
  if (found == retained.end()) return nullptr;
  std::shared_ptr<Command> taken = std::move(*found);
  retained.erase(found);
  return taken;
}

void CommandRun::Drop() {
  stopped = true;
  // Moved out first, so that destructors calling back into the run find the retained list empty.
  std::vector<std::shared_ptr<Command>> dropped = std::move(retained);
  retained.clear();
}

}  // namespace corvane
