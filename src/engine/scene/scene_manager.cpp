/*
 * Queues scene loads and unloads and carries them out from a hook in the TimersAndQueue phase. A
 * load reads and parses the file first, then changes the world: it creates the scene and hands it
 * the parsed roots. An unload is passed to the world, whose callback completes the operation once
 * the scene is gone. Failures go through Fail, which logs the reason and stores it in the
 * operation.
 */
#include "engine/scene/scene_manager.h"

#include <optional>
#include <string>
#include <utility>

#include <fmt/core.h>

#include "engine/log/log.h"
#include "engine/scene/asset_error.h"
#include "engine/scene/object_tree_reader.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

std::size_t CountObjects(const Object& object) {
  std::size_t count = 1;
  for (const auto& child : object.Children())
    count += CountObjects(*child);
  return count;
}

// Keeps a name to one path component, since it is joined to the scenes folder: "Level1" passes,
// "..", "a/b" and an empty name do not.
bool IsSceneName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace

SceneManager::SceneManager(World& world, TemplateLookup templates, IFileSystem& files,
                           std::filesystem::path scenesFolder)
    : world(world),
      templates(std::move(templates)),
      files(files),
      scenesFolder(std::move(scenesFolder)),
      hook(world.GetEngine().AddPhaseHook(FramePhase::TimersAndQueue, [this] { RunPending(); })) {}

SceneManager::~SceneManager() {
  // The hook captured this, so it must go before the manager does; the world has to outlive the
  // manager.
  world.GetEngine().RemovePhaseHook(hook);
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
  auto operation = std::make_shared<SceneOperation>(SceneOperationKind::Load, std::string(name));
  pending.push_back({operation, mode});
  return operation;
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  auto operation = std::make_shared<SceneOperation>(SceneOperationKind::Unload, std::string(name));
  // The mode is only a filler here: Unload is given the operation alone.
  pending.push_back({operation, LoadSceneMode::Additive});
  return operation;
}

void SceneManager::RunPending() {
  // Operations asked for while these run wait for the next frame.
  std::deque<Pending> now = std::exchange(pending, {});
  for (const Pending& each : now) {
    if (each.operation->Kind() == SceneOperationKind::Load) {
      Load(each);
    } else {
      Unload(each.operation);
    }
  }
}

void SceneManager::Load(const Pending& request) {
  SceneOperation& operation = *request.operation;
  const std::string& name = operation.SceneName();
  if (!IsSceneName(name)) return Fail(operation, fmt::format("'{}' is not a scene name", name));
  const std::string file = fmt::format("Scenes/{}.json", name);
  std::optional<std::string> text;
  try {
    text = files.ReadFile(scenesFolder / (name + ".json"));
  } catch (const FileSystemError& error) {
    return Fail(operation, error.what());
  }
  if (!text) return Fail(operation, fmt::format("{} not found", file));

  // Parsed before any scene is closed, so a missing or malformed file leaves the open scenes as
  // they were.
  std::vector<std::unique_ptr<Object>> roots;
  try {
    roots = ReadSceneTrees(*text, file, templates);
  } catch (const AssetError& error) {
    return Fail(operation, error.what());
  }
  if (request.mode == LoadSceneMode::Single) {
    for (Scene* open : world.LoadedScenes())
      world.UnloadScene(*open);
  }
  // Counted now because the roots are moved away below.
  std::size_t objects = 0;
  for (const auto& root : roots)
    objects += CountObjects(*root);
  Scene& scene = world.CreateScene(name);
  // Before AdoptScene, which runs the Awakes: root objects they create go to the active scene.
  if (request.mode == LoadSceneMode::Single) world.SetActiveScene(scene);
  try {
    world.AdoptScene(scene, std::move(roots));
  } catch (const std::exception& error) {
    // The scene is in the world already, perhaps with some of its roots, so it leaves the way an
    // open one does.
    world.UnloadScene(scene);
    return Fail(operation, error.what());
  }
  log::Info("Scene <color=green>{}</color> loaded ({} objects)", name, objects);
  operation.Complete();
}

void SceneManager::Unload(const std::shared_ptr<SceneOperation>& operation) {
  const std::string& name = operation->SceneName();
  Scene* scene = world.GetScene(name);
  if (scene == nullptr) return Fail(*operation, fmt::format("Scene {} is not loaded", name));
  if (world.LoadedScenes().size() == 1)
    return Fail(*operation, fmt::format("Scene {} is the only one loaded", name));
  operation->SetProgress(0.5f);
  // The callback holds the shared operation and a copy of the name, so both last until the scene
  // is gone, even if the caller drops its pointer.
  world.UnloadScene(*scene, [operation, name] {
    log::Info("Scene <color=green>{}</color> unloaded", name);
    operation->Complete();
  });
}

// The reason must not be empty: Succeeded() takes an empty error for success.
void SceneManager::Fail(SceneOperation& operation, const std::string& reason) {
  const bool loading = operation.Kind() == SceneOperationKind::Load;
  log::Error("Scene {} could not be {}: {}", operation.SceneName(), loading ? "loaded" : "unloaded",
             reason);
  operation.Complete(reason);
}

}  // namespace engine
