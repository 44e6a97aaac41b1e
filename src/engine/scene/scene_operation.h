#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class SceneOperationKind { Load, Unload };

// An asynchronous scene load or unload. It completes on a later frame; a failed one is done too,
// with the reason in Error().
class SceneOperation {
 public:
  SceneOperation(SceneOperationKind kind, std::string sceneName)
      : kind(kind), sceneName(std::move(sceneName)) {}

  [[nodiscard]] SceneOperationKind Kind() const { return kind; }
  [[nodiscard]] const std::string& SceneName() const { return sceneName; }
  [[nodiscard]] bool IsDone() const { return done; }
  [[nodiscard]] bool Succeeded() const { return done && error.empty(); }
  [[nodiscard]] const std::string& Error() const { return error; }
  // 0 when asked for, 1 when done.
  [[nodiscard]] float Progress() const { return progress; }

  // Runs when the operation is done, at once if it is done already.
  void OnCompleted(std::function<void(const SceneOperation&)> callback);

  void SetProgress(float value) { progress = value; }
  void Complete(std::string failure = {});

 private:
  SceneOperationKind kind;
  std::string sceneName;
  bool done = false;
  float progress = 0.0f;
  std::string error;
  std::vector<std::function<void(const SceneOperation&)>> completed;
};

}  // namespace engine
