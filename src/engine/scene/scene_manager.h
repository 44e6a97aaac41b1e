#pragma once

// Loads scenes from <asset root>/Scenes/<Name>.json and unloads them. Operations asked for in
// one frame are carried out in order at the end of the next frame's timer and queue phase, so a
// loaded scene's objects wake and start in that frame's Update. An unload finishes when its
// objects are gone, at the end of that frame.

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/loop/engine.h"
#include "engine/scene/json_field_reader.h"
#include "engine/scene/scene_operation.h"
#include "engine/storage/file_system.h"

namespace engine {

class World;

enum class LoadSceneMode {
  // Unloads every other scene (kept objects stay) and makes the new one active.
  Single,
  // Adds the scene to those open.
  Additive,
};

class SceneManager {
 public:
  SceneManager(World& world, TemplateLookup templates, IFileSystem& files,
               std::filesystem::path scenesFolder);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  std::shared_ptr<SceneOperation> LoadSceneAsync(std::string_view name,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<SceneOperation> UnloadSceneAsync(std::string_view name);

  // Carries out the operations asked for so far (the frame hook calls this).
  void RunPending();

 private:
  struct Pending {
    std::shared_ptr<SceneOperation> operation;
    LoadSceneMode mode;
  };

  void Load(const Pending& pending);
  void Unload(const std::shared_ptr<SceneOperation>& operation);
  static void Fail(SceneOperation& operation, const std::string& reason);

  World& world;
  TemplateLookup templates;
  IFileSystem& files;
  std::filesystem::path scenesFolder;
  std::deque<Pending> pending;
  PhaseHookId hook;
};

}  // namespace engine
