#pragma once

// The live objects of a run: scenes and their object trees, the component lifecycle driven by
// the frame phases, instantiation, deferred destruction and queries by component type.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/loop/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/object_copier.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine_runner.h"
#include "engine/scene/scene.h"

namespace engine {

class Template;

class World {
 public:
  // Name of the scene that holds objects kept across scene changes; it is never unloaded and is
  // not among LoadedScenes().
  static constexpr std::string_view kKeptSceneName = "KeepAcrossScenes";

  explicit World(Engine& engine);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  [[nodiscard]] Engine& GetEngine() const { return engine; }

  // One T per world (a registry of cameras or renderers, say), made on first use and destroyed
  // after every object, so components may still reach it from OnDisable and OnDestroy.
  template <typename T>
  [[nodiscard]] T& Service() {
    for (const auto& [type, service] : services) {
      if (type == typeid(T)) return *static_cast<T*>(service.get());
    }
    auto made = std::shared_ptr<void>(std::make_shared<T>());
    T& typed = *static_cast<T*>(made.get());
    services.emplace_back(typeid(T), std::move(made));
    return typed;
  }
  [[nodiscard]] const Time& GetTime() const { return engine.GetTime(); }
  // The world's routines: stopped before its objects go, so none resumes into a dying scene.
  [[nodiscard]] RoutineRunner& Routines() { return routines; }

  // Called for every component the world takes in (instantiated, loaded or added), after its
  // fields are set and before any of its methods run: the container fills injection points here.
  // A hook that throws makes Instantiate throw; the new objects are then destroyed unawakened.
  void SetComponentCreatedHook(std::function<void(Component&)> hook);

  // [SECTION] Objects
  // Under `parent`, or at the roots of the active scene when null.
  Object& CreateObject(std::string name, Object* parent = nullptr);
  Object& Instantiate(const Template& original, Object* parent = nullptr);
  Object& Instantiate(const Template& original, Object* parent, const glm::vec3& position,
                      const glm::quat& rotation);
  // Copies a live or template object with its children; references inside the copied tree point
  // into the copy, references outside it stay as they are.
  Object& Instantiate(const Object& original, Object* parent = nullptr);
  // Takes in a detached tree (one the template reader built).
  Object& Adopt(std::unique_ptr<Object> root, Object* parent = nullptr);
  // Takes in the roots of a scene file together: all are injected before any wakes.
  void AdoptScene(Scene& scene, std::vector<std::unique_ptr<Object>> roots);

  // Destruction takes effect in the frame's DeferredDestroy phase: until then the object, its
  // children and their components still exist and still run. OnDestroy runs parent before
  // children and components in the order they were added; the objects are freed after every
  // OnDestroy of the batch has run. Destroying twice is harmless.
  void Destroy(Object& object);
  void Destroy(Component& component);
  // Moves a root object (a child is first detached, keeping its world pose) to the kept scene.
  void KeepAcrossScenes(Object& object);

  template <typename T>
  [[nodiscard]] T* FindObjectOfType(Inactive inactive = Inactive::Exclude) const {
    T* found = nullptr;
    ForEachComponent(inactive, [&found](Component& component) {
      found = dynamic_cast<T*>(&component);
      return found == nullptr;
    });
    return found;
  }
  template <typename T>
  [[nodiscard]] std::vector<T*> FindObjectsOfType(Inactive inactive = Inactive::Exclude) const {
    std::vector<T*> found;
    ForEachComponent(inactive, [&found](Component& component) {
      if (auto* typed = dynamic_cast<T*>(&component)) found.push_back(typed);
      return true;
    });
    return found;
  }
  // Scenes in load order, then the kept scene; each tree depth first. Stops when `visit` is false.
  void ForEachComponent(Inactive inactive, const std::function<bool(Component&)>& visit) const;

  // [SECTION] Scenes
  // A new empty loaded scene; it becomes the active one when none is.
  Scene& CreateScene(std::string name);
  // Destroys the scene's objects; the scene goes away with them at the end of the frame and
  // `onUnloaded` runs then. The kept scene cannot be unloaded (std::logic_error).
  void UnloadScene(Scene& scene, std::function<void()> onUnloaded = {});
  [[nodiscard]] Scene* GetScene(std::string_view name) const;
  // Loaded scenes in load order, without the kept scene and without scenes being unloaded.
  [[nodiscard]] std::vector<Scene*> LoadedScenes() const;
  // New root objects go to the active scene. Changing it to an unloaded scene is ignored.
  [[nodiscard]] Scene* ActiveScene() const { return activeScene; }
  void SetActiveScene(Scene& scene);
  [[nodiscard]] Scene& KeptScene();

  // Frame work, run by the world's phase hooks (public for the scene manager and tests).
  void RunStartsAndUpdates();
  void RunLateUpdates();
  void RunDeferredDestroys();

 private:
  friend class Object;
  friend class Component;

  enum class Callback { Awake, OnEnable, Start, Update, LateUpdate, OnDisable, OnDestroy };

  void Call(Component& component, Callback callback);
  struct Pose {
    glm::vec3 position;
    glm::quat rotation;
  };
  Object& TakeIn(std::unique_ptr<Object> root, Object* parent, const Pose* pose);
  Object& InstantiateCopy(const Object& original, Object* parent, const Pose* pose);
  void CheckParent(const Object* parent) const;
  // Links a root into place whose objects are attached already.
  void Place(std::unique_ptr<Object> root, Object* parent, Scene& scene, const Pose* pose);
  void AttachTree(Object& object, Scene& scene);
  static void RefreshActiveFlags(Object& root);
  // AttachTree and RefreshActiveFlags in one walk.
  void AttachNewTree(Object& root, Scene& scene);
  void BringToLife(const std::vector<Object*>& roots);
  // The same for one tree whose components are waking[first, last), in tree order.
  void BringToLife(Object& root, std::size_t first, std::size_t last);
  void WakeTree(Object& object);
  void WakeComponent(Component& component);
  void ComponentAdded(Component& component);
  void ActivationChanged(Object& object);
  void RefreshComponent(Component& component);
  void ForgetComponent(Component& component);
  void CallDestroyCallbacks(Object& object);
  void CallDestroyCallbacks(Component& component);
  void MarkDestroyPending(Object& object);
  void FreeObjects(const std::vector<Ref<Object>>& objects);
  void SweepScenes();
  [[nodiscard]] Scene& SceneForNewRoot();

  Engine& engine;
  // Declared before the scenes so that it outlives them.
  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services;
  std::function<void(Component&)> componentCreatedHook;
  std::vector<std::unique_ptr<Scene>> scenes;
  std::unique_ptr<Scene> keptScene;
  Scene* activeScene = nullptr;
  struct PendingUnload {
    Scene* scene;
    std::function<void()> onUnloaded;
  };
  std::vector<PendingUnload> pendingUnloads;

  // Lifecycle lists hold raw pointers that FreeComponent nulls; holes are swept after a pass.
  std::vector<Component*> startQueue;
  // The components that get one per-frame call. A component that turns out not to override it
  // is dropped from its list after its first call.
  struct UpdateList {
    Callback callback;
    std::size_t Component::*slot;
    bool Component::*notOverridden;
    std::vector<Component*> entries;
    bool hasHoles = false;

    void Add(Component& component);
    void Forget(Component& component);
    void Sweep();
  };
  void Run(UpdateList& list);

  UpdateList updaters{Callback::Update, &Component::updateSlot, &Component::noUpdate};
  UpdateList lateUpdaters{Callback::LateUpdate, &Component::lateUpdateSlot,
                          &Component::noLateUpdate};
  std::vector<Ref<Object>> destroyQueue;
  std::vector<Ref<Component>> componentDestroyQueue;

  std::vector<PhaseHookId> phaseHooks;
  RoutineRunner routines{engine};
  ObjectCopyBuffers copyBuffers;
  // The components of the copies being brought to life; an Awake that instantiates appends its
  // own after them.
  std::vector<Component*> waking;
};

}  // namespace engine
