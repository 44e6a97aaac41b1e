#pragma once

// Turns requests for a save into at most one save per frame, built at the end of the frame and
// handed to the writer with SaveReady, and none while a blocking context holds saving back
// (Initial, from creation until the start unblocks it).

#include <memory>
#include <vector>

#include "core/routine_provider.h"
#include "di/injectable.h"
#include "di/signal_connection.h"
#include "saves/save_signals.h"

namespace corvane {

class ISaver;

class SaveScheduler final : public IInjectable, public std::enable_shared_from_this<SaveScheduler> {
 public:
  ~SaveScheduler() override;

  void Inject(Injector& injector) override;
  // Init: listens to the requests and to blocking, and checks at the end of every frame.
  void PostConstruct() override;

  // End of frame: builds and hands over a save when one was asked for since the last check.
  void CheckForSave();
  [[nodiscard]] bool IsBlocked() const { return !saveBlockers.empty(); }

 private:
  void OnSaveRequested() { frameSaveRequested = true; }
  void OnChangeSaveBehaviour(SaveBehaviour behaviour, SaveBlockingContext context);
  void PerformSave();

  std::shared_ptr<SaveRequested> saveRequested;
  std::shared_ptr<IRoutineProvider> routines;
  std::shared_ptr<ChangeSaveBehaviour> changeSaveBehaviour;
  std::shared_ptr<SaveReady> saveReady;
  std::shared_ptr<ISaver> saver;
  SignalConnection requestConnection;
  SignalConnection behaviourConnection;
  ActionId lateAction;
  bool frameSaveRequested = false;
  // A context may block more than once: each block needs its own unblock.
  std::vector<SaveBlockingContext> saveBlockers{SaveBlockingContext::Initial};
};

}  // namespace corvane
