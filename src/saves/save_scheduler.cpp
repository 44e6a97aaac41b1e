/*
 * Gathers save requests into one flag, checks it in a late-update action, and sends the built save
 * out through a signal. Blocking contexts sit in a list that must be empty at the moment of the
 * check for a save to be built. Inject must run before PostConstruct, which connects to the
 * injected signals.
 */
#include "saves/save_scheduler.h"

#include <algorithm>
#include <exception>

#include "di/injector.h"
#include "di/type_name.h"
#include "engine/log/log.h"
#include "engine/log/logged_call.h"
#include "saves/save_data.h"
#include "saves/saver.h"

namespace corvane {

namespace {

std::string_view ContextName(SaveBlockingContext context) {
  for (const auto& entry : engine::EnumNameTable<SaveBlockingContext>::kNames) {
    if (entry.value == static_cast<std::int64_t>(context)) return entry.name;
  }
  return "unknown";
}

}  // namespace

SaveScheduler::~SaveScheduler() = default;

void SaveScheduler::Inject(Injector& injector) {
  saveRequested = injector.Get<SaveRequested>();
  routines = injector.Get<IRoutineProvider>();
  changeSaveBehaviour = injector.Get<ChangeSaveBehaviour>();
  saveReady = injector.Get<SaveReady>();
  saver = injector.Get<ISaver>();
}

void SaveScheduler::PostConstruct() {
  requestConnection = saveRequested->Connect([this] { OnSaveRequested(); });
  behaviourConnection =
      changeSaveBehaviour->Connect([this](SaveBehaviour behaviour, SaveBlockingContext context) {
        OnChangeSaveBehaviour(behaviour, context);
      });
  // The routine provider's list may outlive the scheduler.
  lateAction = routines->PerformOnLateUpdate([weak = weak_from_this()] {
    // The scheduler must already be owned by a shared_ptr when PostConstruct runs; otherwise the
    // weak pointer is empty and no frame is ever checked.
    if (const auto self = weak.lock()) self->CheckForSave();
  });
}

void SaveScheduler::CheckForSave() {
  if (!frameSaveRequested) return;
  // Cleared before the build, so a request raised while the save is being built sets it again and
  // is served at the next check.
  frameSaveRequested = false;
  // A save that cannot be built loses this request only; later ones are served.
  engine::CallLogged("Building a save", [this] { PerformSave(); });
}

void SaveScheduler::PerformSave() {
  // A request made while blocked is dropped, not kept for later.
  if (!saveBlockers.empty()) return;
  saveReady->Dispatch(saver->CreateSave());
}

void SaveScheduler::OnChangeSaveBehaviour(SaveBehaviour behaviour, SaveBlockingContext context) {
  if (behaviour == SaveBehaviour::SaveDisabled) {
    saveBlockers.push_back(context);
    return;
  }
  if (behaviour != SaveBehaviour::SaveEnabled) return;
  const auto found = std::find(saveBlockers.begin(), saveBlockers.end(), context);
  // Unblocking a context that is not in the list changes nothing besides the log.
  if (found == saveBlockers.end()) {
    engine::log::Error("trying to remove {} blocking context when it wasn't blocking!",
                       ContextName(context));
    return;
  }
  // Removes a single entry: with Initial, Tutorial, Tutorial in the list, one unblock of Tutorial
  // leaves Initial, Tutorial, and saving stays blocked.
  saveBlockers.erase(found);
}

}  // namespace corvane
