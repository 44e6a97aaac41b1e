/*
 * Holds callbacks until their operation completes, then runs them through CallLogged.
 */
#include "engine/scene/scene_operation.h"

#include "engine/log/logged_call.h"

namespace engine {

void SceneOperation::OnCompleted(std::function<void(const SceneOperation&)> callback) {
  if (done) {
    CallLogged("Scene operation callback", [&] { callback(*this); });
    return;
  }
  completed.push_back(std::move(callback));
}

void SceneOperation::Complete(std::string failure) {
  // The first result stands.
  if (done) return;
  error = std::move(failure);
  done = true;
  progress = 1.0f;
  // Taken out first: a callback registered meanwhile finds done set and runs at once.
  for (auto& callback : std::exchange(completed, {}))
    CallLogged("Scene operation callback", [&] { callback(*this); });
}

}  // namespace engine
