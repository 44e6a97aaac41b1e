/*
 * Passes a save from SetSave to RetreiveAsync, whichever is called first. An early save rests in
 * pending and an early request in waiter, so at most one of the two is filled.
 */
#include "saves/save_holder.h"

#include <stdexcept>
#include <utility>

namespace corvane {

void SaveHolder::SetSave(std::shared_ptr<const SaveData> save) {
  if (pending != nullptr) {
    throw std::logic_error("A save was handed over while the one before was not retrieved");
  }
  if (waiter) {
    // Taken out first: the retrieval may continue inside SetResult and ask again.
    auto completion = std::move(*waiter);
    waiter.reset();
    completion.SetResult(std::move(save));
    return;
  }
  pending = std::move(save);
}

engine::Task<std::shared_ptr<const SaveData>> SaveHolder::RetreiveAsync() {
  // Emptying pending here is what lets the next SetSave through.
  if (pending != nullptr) return engine::CompletedTask(std::exchange(pending, nullptr));
  if (waiter) throw std::logic_error("A save is already being waited for");
  waiter.emplace();
  return waiter->GetTask();
}

void SaveHolder::MakeSnapshot(std::shared_ptr<const SaveData> save) {
  snapshot = std::move(save);
}

void SaveHolder::RestoreSnapshot() {
  if (snapshot == nullptr) throw std::runtime_error("Trying to restore null snapshot!");
  // The snapshot is emptied before SetSave runs, so code that continues inside it may already make
  // a new one.
  SetSave(std::exchange(snapshot, nullptr));
}

}  // namespace corvane
