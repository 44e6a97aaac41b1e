#pragma once

// Hands the loaded save from the command that reads it to the command that applies it, which
// may ask before the save is there. Each handed-over save is retrieved once. Main thread only.

#include <memory>
#include <optional>

#include "engine/async/task.h"
#include "engine/async/task_completion.h"
#include "saves/save_data.h"

namespace corvane {

class SaveHolder {
 public:
  // Throws std::logic_error when the save handed over before has not been retrieved yet.
  void SetSave(std::shared_ptr<const SaveData> save);
  // Completes with the next save handed over (at once when one is waiting). Throws
  // std::logic_error while another retrieval waits.
  [[nodiscard]] engine::Task<std::shared_ptr<const SaveData>> RetreiveAsync();

  // Keeps a save aside to hand it over again later.
  void MakeSnapshot(std::shared_ptr<const SaveData> save);
  // Hands the snapshot over and forgets it; std::runtime_error ("Trying to restore null
  // snapshot!") without one.
  void RestoreSnapshot();

 private:
  std::shared_ptr<const SaveData> pending;
  std::optional<engine::TaskCompletion<std::shared_ptr<const SaveData>>> waiter;
  std::shared_ptr<const SaveData> snapshot;
};

}  // namespace corvane
