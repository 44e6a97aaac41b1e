#pragma once

// The commands bound to one signal, and the runs of them that are held. Each dispatch starts a
// run of its own; a run that a retained command holds stays here until it ends or the sequence
// is destroyed (with its command binder).

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "di/injected_arguments.h"

namespace corvane {

class Command;
class CommandRun;
class InjectionBinder;
class Injector;

struct CommandEntry {
  std::string_view typeName;
  std::shared_ptr<Command> (*make)();
  // Fills the command's injection points as its own class.
  void (*inject)(Injector& injector, Command& command);
};

class CommandSequence : public std::enable_shared_from_this<CommandSequence> {
 public:
  CommandSequence(InjectionBinder& binder, std::string_view signalName);
  virtual ~CommandSequence();

  CommandSequence(const CommandSequence&) = delete;
  CommandSequence& operator=(const CommandSequence&) = delete;

  void Add(const CommandEntry& command);
  // In a sequence a retained command holds the ones after it; otherwise every command runs at
  // dispatch, one after another.
  void SetInSequence(bool value) { inSequence = value; }
  [[nodiscard]] bool IsInSequence() const { return inSequence; }
  [[nodiscard]] bool IsEmpty() const { return commands.empty(); }
  [[nodiscard]] std::string_view SignalName() const { return signalName; }

  void Start(InjectedArguments arguments);
  [[nodiscard]] std::size_t HeldRunCount() const { return heldRuns.size(); }

  // Told why when a run ends before its last command: a command failed or was cancelled, or one
  // threw once the run was held (before that, the exception leaves through Dispatch).
  void SetStopHandler(std::function<void(const std::string& reason)> handler) {
    stopHandler = std::move(handler);
  }

 private:
  friend class CommandRun;

  [[nodiscard]] bool IsBinderAlive() const { return !binderLifetime.expired(); }
  void Hold(const std::shared_ptr<CommandRun>& run);
  void Unhold(const CommandRun& run);
  void ReportStop(const std::string& reason) const {
    if (stopHandler) stopHandler(reason);
  }

  InjectionBinder& binder;
  std::weak_ptr<const void> binderLifetime;
  std::string_view signalName;
  std::vector<CommandEntry> commands;
  bool inSequence = false;
  std::vector<std::shared_ptr<CommandRun>> heldRuns;
  std::function<void(const std::string& reason)> stopHandler;
};

}  // namespace corvane
