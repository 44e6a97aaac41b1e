/*
 * Starts a run for each dispatch and owns the runs that are held. Start keeps its run only for the
 * length of the call, so one that finishes at once ends there, while Advance hands a waiting one
 * to Hold. The sequence must itself be owned by a shared_ptr: otherwise weak_from_this is empty
 * and its runs drop without executing a command.
 */
#include "di/command_sequence.h"

#include <algorithm>
#include <utility>

#include "di/command_run.h"
#include "di/injection_binder.h"

namespace corvane {

CommandSequence::CommandSequence(InjectionBinder& binder, std::string_view signalName)
    : binder(binder), binderLifetime(binder.LifetimeToken()), signalName(signalName) {}

CommandSequence::~CommandSequence() = default;

void CommandSequence::Add(const CommandEntry& command) {
  commands.push_back(command);
}

void CommandSequence::Start(InjectedArguments arguments) {
  if (commands.empty()) return;
  const auto run = std::make_shared<CommandRun>(weak_from_this(), std::move(arguments));
  run->Advance();
}

void CommandSequence::Hold(const std::shared_ptr<CommandRun>& run) {
  // A run comes here after each pass that leaves it waiting; listing it once lets a single Unhold
  // release it.
  if (std::find(heldRuns.begin(), heldRuns.end(), run) == heldRuns.end()) heldRuns.push_back(run);
}

void CommandSequence::Unhold(const CommandRun& run) {
  const auto found = std::find_if(heldRuns.begin(), heldRuns.end(),
                                  [&run](const auto& held) { return held.get() == &run; });
  if (found == heldRuns.end()) return;
  // Off the list before it can go: its commands' destructors may dispatch again.
  const std::shared_ptr<CommandRun> ended = std::move(*found);
  heldRuns.erase(found);
}

}  // namespace corvane
