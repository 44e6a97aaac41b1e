/*
 * Owns the scenes and drives the life of their objects and components. New trees are attached to a
 * scene, shown to the created hook, then woken; RefreshComponent turns changes of activity into
 * OnEnable and OnDisable and queues the first Start. The Update phase runs queued Starts and then
 * Updates, and LateUpdate follows in its own phase. Destroy only marks and queues: callbacks and
 * freeing happen in the DeferredDestroy phase, so pointers stay valid while callbacks run. Lists
 * that callbacks can change are walked by index, and removed entries become null until a sweep.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include <fmt/core.h>

#include "engine/log/log.h"
#include "engine/log/logged_call.h"
#include "engine/scene/template.h"

namespace engine {

namespace {

// OnDestroy may destroy more objects; each round frees one wave. A chain longer than this is
// left for the next frame rather than holding this one.
constexpr int kDestroyRoundsPerFrame = 64;

// The callback's number is the index, so the names must stand in the order of the Callback
// enumerators.
std::string_view CallbackName(int callback) {
  static constexpr std::string_view kNames[] = {"Awake",      "OnEnable",  "Start",    "Update",
                                                "LateUpdate", "OnDisable", "OnDestroy"};
  return kNames[callback];
}

// Visits an object before its children, which lets a visit rely on work done for the parent. The
// size is read again each time, so children added during the walk are visited too.
template <typename Visit>
void ForEachInTree(Object& root, const Visit& visit) {
  visit(root);
  // By index: a visit may add children.
  for (std::size_t index = 0; index < root.Children().size(); ++index)
    ForEachInTree(*root.Children()[index], visit);
}

template <typename Visit>
void ForEachComponentIn(Object& object, const Visit& visit) {
  // By index: a callback may add components.
  for (std::size_t index = 0; index < object.Components().size(); ++index)
    visit(*object.Components()[index]);
}

template <typename List>
void CompactSlots(List& list, std::size_t Component::*slot) {
  std::erase(list, nullptr);
  for (std::size_t index = 0; index < list.size(); ++index)
    list[index]->*slot = index;
}

}  // namespace

World::World(Engine& engine) : engine(engine) {
  phaseHooks.push_back(engine.AddPhaseHook(FramePhase::Update, [this] { RunStartsAndUpdates(); }));
  phaseHooks.push_back(engine.AddPhaseHook(FramePhase::LateUpdate, [this] { RunLateUpdates(); }));
  phaseHooks.push_back(
      engine.AddPhaseHook(FramePhase::DeferredDestroy, [this] { RunDeferredDestroys(); }));
}

World::~World() {
  // First, so that no phase can call into a world that is being taken down. The engine must
  // outlive the world.
  for (const PhaseHookId id : phaseHooks)
    engine.RemovePhaseHook(id);
  // Before the objects go: destroying a routine runs the destructors of its locals.
  routines.StopAll();
  // Their owners (scene operations) may be gone already.
  pendingUnloads.clear();
  // Everything gets its OnDisable and OnDestroy, newest scene first, the kept scene last.
  for (auto scene = scenes.rbegin(); scene != scenes.rend(); ++scene) {
    // Destroy only marks and queues, so the list of roots does not change under the loop.
    for (const auto& root : (*scene)->roots)
      Destroy(*root);
  }
  if (keptScene) {
    for (const auto& root : keptScene->roots)
      Destroy(*root);
  }
  // One call stops after a limited number of rounds, and an OnDestroy may queue more, so this
  // repeats until both queues are empty.
  while (!destroyQueue.empty() || !componentDestroyQueue.empty())
    RunDeferredDestroys();
  scenes.clear();
  keptScene.reset();
}

// The hook sees a component before its Awake. If it throws, the new tree or component is queued
// for destruction and the exception goes on to the caller.
void World::SetComponentCreatedHook(std::function<void(Component&)> hook) {
  componentCreatedHook = std::move(hook);
}

// [SECTION] Objects

Object& World::CreateObject(std::string name, Object* parent) {
  return TakeIn(std::make_unique<Object>(std::move(name)), parent, nullptr);
}

Object& World::Instantiate(const Template& original, Object* parent) {
  return InstantiateCopy(original.Root(), parent, nullptr);
}

Object& World::Instantiate(const Template& original, Object* parent, const glm::vec3& position,
                           const glm::quat& rotation) {
  // A world pose, even under a parent: Place converts it to a local one. The scale is left alone.
  const Pose pose{position, rotation};
  return InstantiateCopy(original.Root(), parent, &pose);
}

Object& World::Instantiate(const Object& original, Object* parent) {
  return InstantiateCopy(original, parent, nullptr);
}

// The copier gets world, scene and activity through the target, so this path needs no
// AttachNewTree walk. The components to wake are the part of the shared waking list that the copy
// appended.
Object& World::InstantiateCopy(const Object& original, Object* parent, const Pose* pose) {
  CheckParent(parent);
  Scene& scene = parent != nullptr ? *parent->scene : SceneForNewRoot();
  const std::size_t first = waking.size();
  // An Awake may instantiate again and append behind this call's range. With 3 entries present and
  // 2 added, this call wakes 3 and 4 and a nested one starts at 5; each cuts the list back to its
  // own start, also when an exception leaves.
  struct Truncate {
    std::vector<Component*>& list;
    std::size_t size;
    ~Truncate() { list.resize(size); }
  } truncate{waking, first};
  // A new root has nothing above it that could make it inactive.
  const CopyTarget target{this, &scene, parent == nullptr || parent->activeInHierarchy, &waking};
  auto root = CopyObjectTree(original, copyBuffers, &target);
  Object& object = *root;
  // Linked and posed before any callback, so that Awake finds the parent and the final position.
  Place(std::move(root), parent, scene, pose);
  BringToLife(object, first, waking.size());
  return object;
}

Object& World::Adopt(std::unique_ptr<Object> root, Object* parent) {
  // Detached means without a world and without a parent; an object already in a world has an owner
  // that would free it too.
  if (root == nullptr || root->world != nullptr || root->parent != nullptr)
    throw std::logic_error("Adopt: only a detached root object can be taken in");
  return TakeIn(std::move(root), parent, nullptr);
}

Object& World::TakeIn(std::unique_ptr<Object> root, Object* parent, const Pose* pose) {
  // Checked before anything is linked, so a throw leaves the world unchanged.
  CheckParent(parent);
  Object& object = *root;
  Scene& scene = parent != nullptr ? *parent->scene : SceneForNewRoot();
  // Set before the walk below, since whether the tree is active depends on the objects above it.
  object.parent = parent;
  AttachNewTree(object, scene);
  Place(std::move(root), parent, scene, pose);
  BringToLife({&object});
  return object;
}

void World::CheckParent(const Object* parent) const {
  // Null passes: it asks for a new root.
  if (parent != nullptr && parent->world != this)
    throw std::logic_error("Instantiate: the parent is not in this world");
}

void World::Place(std::unique_ptr<Object> root, Object* parent, Scene& scene, const Pose* pose) {
  Object& object = *root;
  object.parent = parent;
  if (parent != nullptr) {
    parent->children.push_back(std::move(root));
  } else {
    scene.roots.push_back(std::move(root));
  }
  object.transform.ParentChanged();
  // Placed under an object that is going: it goes with it.
  if (parent != nullptr && parent->destroyPending) MarkDestroyPending(object);
  // After linking, because the setters convert from world space through the parent.
  if (pose != nullptr) {
    object.transform.SetRotation(pose->rotation);
    object.transform.SetPosition(pose->position);
  }
}

void World::AdoptScene(Scene& scene, std::vector<std::unique_ptr<Object>> roots) {
  // Kept apart from scene.roots, which may grow when an Awake creates more roots.
  std::vector<Object*> taken;
  for (auto& root : roots) {
    if (root == nullptr || root->world != nullptr || root->parent != nullptr)
      throw std::logic_error("AdoptScene: only detached root objects can be taken in");
    Object& object = *root;
    scene.roots.push_back(std::move(root));
    AttachNewTree(object, scene);
    object.transform.ParentChanged();
    taken.push_back(&object);
  }
  // Only after every root is attached, so an Awake in the first tree can already find objects of
  // the last.
  BringToLife(taken);
}

// Runs the hook over all the trees before the first Awake. The hook also sees components of
// inactive objects, whose Awake waits until they are activated.
void World::BringToLife(const std::vector<Object*>& roots) {
  if (componentCreatedHook) {
    try {
      for (Object* root : roots) {
        ForEachInTree(*root, [this](Object& each) {
          ForEachComponentIn(each,
                             [this](Component& component) { componentCreatedHook(component); });
        });
      }
    } catch (...) {
      // Nothing of the trees has run; they go at the end of the frame without callbacks.
      for (Object* root : roots)
        Destroy(*root);
      throw;
    }
  }
  for (Object* root : roots)
    WakeTree(*root);
}

// The same two passes over waking[first, last) instead of a tree walk. The caller fixes last
// before any callback runs, so entries appended by nested calls are left to those calls.
void World::BringToLife(Object& root, std::size_t first, std::size_t last) {
  // By index: an Awake that instantiates adds to the list.
  if (componentCreatedHook) {
    try {
      for (std::size_t index = first; index < last; ++index)
        componentCreatedHook(*waking[index]);
    } catch (...) {
      // Nothing has been woken yet, so the tree goes without OnDisable or OnDestroy.
      Destroy(root);
      throw;
    }
  }
  for (std::size_t index = first; index < last; ++index)
    WakeComponent(*waking[index]);
}

// Parents come first in the walk, so a child is refreshed against an up-to-date parent.
void World::RefreshActiveFlags(Object& root) {
  ForEachInTree(root, [](Object& each) { each.RefreshActiveInHierarchy(); });
}

// Leaves the active flags alone, for trees whose activity does not change with the move.
void World::AttachTree(Object& root, Scene& scene) {
  ForEachInTree(root, [this, &scene](Object& each) {
    each.world = this;
    each.scene = &scene;
  });
}

void World::AttachNewTree(Object& root, Scene& scene) {
  // A large tree does not fit in the caches: each walk over it costs.
  ForEachInTree(root, [this, &scene](Object& each) {
    each.world = this;
    each.scene = &scene;
    each.RefreshActiveInHierarchy();
  });
}

void World::WakeTree(Object& root) {
  ForEachInTree(root, [this](Object& each) {
    if (!each.activeInHierarchy) return;
    ForEachComponentIn(each, [this](Component& component) { WakeComponent(component); });
  });
}

void World::ComponentAdded(Component& component) {
  if (componentCreatedHook) {
    try {
      componentCreatedHook(component);
    } catch (...) {
      Destroy(component);
      throw;
    }
  }
  // On an inactive object Awake waits for ActivationChanged.
  if (component.object->activeInHierarchy) WakeComponent(component);
}

// Awake runs at most once, and on an active object even if the component is disabled. The awake
// flag is set before the call, so a change of activity made inside Awake cannot run it again.
void World::WakeComponent(Component& component) {
  if (component.destroyCallbacksDone || !component.object->activeInHierarchy) return;
  if (!component.awake) {
    component.awake = true;
    updaters.Add(component);
    lateUpdaters.Add(component);
    Call(component, Callback::Awake);
  }
  // After Awake, so a component that Awake left disabled gets no OnEnable.
  RefreshComponent(component);
}

// Compares what should hold with activeAndEnabled and calls back only on a difference: enabling a
// component of an inactive object changes nothing yet. The flag is set before the callback, so a
// nested refresh compares with the new state.
void World::RefreshComponent(Component& component) {
  const bool shouldRun = component.awake && !component.destroyCallbacksDone && component.enabled &&
                         component.object->activeInHierarchy;
  if (shouldRun == component.activeAndEnabled) return;
  component.activeAndEnabled = shouldRun;
  if (!shouldRun) {
    Call(component, Callback::OnDisable);
    return;
  }
  // The slot doubles as the mark for being queued: a component disabled and enabled again before
  // its Start keeps its one place.
  if (!component.started && component.startSlot == Component::kNoSlot) {
    component.startSlot = startQueue.size();
    startQueue.push_back(&component);
  }
  Call(component, Callback::OnEnable);
}

void World::ActivationChanged(Object& root) {
  // The flags of the whole tree are settled first, so the first callback already sees them
  // everywhere.
  RefreshActiveFlags(root);
  ForEachInTree(root, [this](Object& each) {
    ForEachComponentIn(each, [this, &each](Component& component) {
      // Read for each component, since a callback may have switched the object again.
      // WakeComponent turns inactive objects away, so those go to RefreshComponent for their
      // OnDisable.
      if (each.activeInHierarchy) {
        WakeComponent(component);
      } else {
        RefreshComponent(component);
      }
    });
  });
}

// Exceptions end here, so one failing component does not keep the others from running. Nothing is
// rolled back: a component whose Awake threw still counts as awake.
void World::Call(Component& component, Callback callback) {
  try {
    switch (callback) {
      case Callback::Awake: component.Awake(); break;
      case Callback::OnEnable: component.OnEnable(); break;
      case Callback::Start: component.Start(); break;
      case Callback::Update: component.Update(); break;
      case Callback::LateUpdate: component.LateUpdate(); break;
      case Callback::OnDisable: component.OnDisable(); break;
      case Callback::OnDestroy: component.OnDestroy(); break;
    }
  } catch (const std::exception& error) {
    log::Error("{}.{} of '{}' failed: {}", component.TypeName(),
               CallbackName(static_cast<int>(callback)), component.object->Name(), error.what());
  } catch (...) {
    log::Error("{}.{} of '{}' failed: an exception that is not a std::exception",
               component.TypeName(), CallbackName(static_cast<int>(callback)),
               component.object->Name());
  }
}

// Marks the whole subtree but queues only its root. A second call, or one for an object below a
// pending one, does nothing; a child destroyed before its parent leaves both queued, which
// FreeObjects sorts out.
void World::Destroy(Object& object) {
  if (object.world != this)
    throw std::logic_error(fmt::format("Destroy: '{}' is not in this world", object.Name()));
  if (object.destroyPending) return;
  MarkDestroyPending(object);
  destroyQueue.emplace_back(object);
}

void World::MarkDestroyPending(Object& root) {
  ForEachInTree(root, [](Object& each) { each.destroyPending = true; });
}

void World::Destroy(Component& component) {
  if (component.object == nullptr || component.object->world != this)
    throw std::logic_error(fmt::format("Destroy: {} is not in this world", component.TypeName()));
  if (component.destroyPending) return;
  component.destroyPending = true;
  componentDestroyQueue.emplace_back(component);
}

void World::KeepAcrossScenes(Object& object) {
  if (object.world != this)
    throw std::logic_error(
        fmt::format("KeepAcrossScenes: '{}' is not in this world", object.Name()));
  // The kept scene takes root objects only, so a child is first cut loose where it stands in the
  // world.
  if (object.parent != nullptr) object.SetParent(nullptr, KeepPose::World);
  Scene& kept = KeptScene();
  if (object.scene == &kept) return;
  // Ownership moves from the old scene's roots to the kept ones, so unloading the old scene no
  // longer reaches the object.
  std::unique_ptr<Object> self = object.Release();
  kept.roots.push_back(std::move(self));
  AttachTree(object, kept);
}

// Visits parents before children and stops everywhere once visit returns false. Scenes still being
// unloaded are included. The loops hold iterators, so visit must not add or remove components,
// children or roots.
void World::ForEachComponent(Inactive inactive,
                             const std::function<bool(Component&)>& visit) const {
  bool going = true;
  const auto visitTree = [&](const auto& self, const Object& object) -> void {
    // Skipping an inactive object skips its subtree, where nothing can be active.
    if (!going || (inactive == Inactive::Exclude && !object.activeInHierarchy)) return;
    for (const auto& component : object.components) {
      if (!(going = visit(*component))) return;
    }
    for (const auto& child : object.children)
      self(self, *child);
  };
  for (const auto& scene : scenes) {
    for (const auto& root : scene->roots)
      visitTree(visitTree, *root);
  }
  if (keptScene) {
    for (const auto& root : keptScene->roots)
      visitTree(visitTree, *root);
  }
}

// [SECTION] Scenes

Scene& World::CreateScene(std::string name) {
  Scene& scene = *scenes.emplace_back(std::make_unique<Scene>(std::move(name)));
  if (activeScene == nullptr) activeScene = &scene;
  return scene;
}

// Only starts the unload: the scene stops counting as loaded now, while SweepScenes drops it and
// calls onUnloaded once its roots are gone.
void World::UnloadScene(Scene& scene, std::function<void()> onUnloaded) {
  if (&scene == keptScene.get()) throw std::logic_error("The kept scene cannot be unloaded");
  scene.loaded = false;
  for (const auto& root : scene.roots)
    Destroy(*root);
  pendingUnloads.push_back({&scene, std::move(onUnloaded)});
  if (activeScene != &scene) return;
  // The flag is already cleared, so this scene cannot be picked again. The oldest loaded one takes
  // over; with none left, the next scene created becomes active.
  const std::vector<Scene*> loaded = LoadedScenes();
  activeScene = loaded.empty() ? nullptr : loaded.front();
}

// Names are not unique: the oldest loaded match wins. Skipping scenes that are going lets a
// reloaded scene be found under the same name.
Scene* World::GetScene(std::string_view name) const {
  for (const auto& scene : scenes) {
    if (scene->loaded && scene->name == name) return scene.get();
  }
  return nullptr;
}

std::vector<Scene*> World::LoadedScenes() const {
  std::vector<Scene*> loaded;
  for (const auto& scene : scenes) {
    if (scene->loaded) loaded.push_back(scene.get());
  }
  return loaded;
}

void World::SetActiveScene(Scene& scene) {
  // A scene that is unloading and the kept scene are ignored without an error.
  if (scene.loaded && &scene != keptScene.get()) activeScene = &scene;
}

// Made on first use and held outside the scenes list, so GetScene and LoadedScenes do not report
// it.
Scene& World::KeptScene() {
  if (!keptScene) keptScene = std::make_unique<Scene>(std::string(kKeptSceneName));
  return *keptScene;
}

Scene& World::SceneForNewRoot() {
  if (activeScene != nullptr) return *activeScene;
  // Becomes the active scene, as there is none, so later roots join it.
  return CreateScene("Untitled");
}

// [SECTION] Frame work

void World::RunStartsAndUpdates() {
  // Components that became able to run during this pass start next frame.
  const std::size_t starting = startQueue.size();
  for (std::size_t index = 0; index < starting; ++index) {
    Component* component = startQueue[index];
    if (component == nullptr) continue;
    // Cleared before the checks: a component skipped here because it is disabled can then queue
    // again when enabled.
    component->startSlot = Component::kNoSlot;
    if (component->started || !component->activeAndEnabled) continue;
    // Set before the call, so that disabling and enabling inside Start does not queue a second
    // one.
    component->started = true;
    Call(*component, Callback::Start);
  }
  // Entries queued during the pass move to the front and need new slots: after 3 starts, slots 3
  // and 4 become 0 and 1.
  startQueue.erase(startQueue.begin(), startQueue.begin() + static_cast<std::ptrdiff_t>(starting));
  for (std::size_t index = 0; index < startQueue.size(); ++index) {
    if (startQueue[index] != nullptr) startQueue[index]->startSlot = index;
  }

  Run(updaters);
}

void World::RunLateUpdates() {
  Run(lateUpdaters);
}

void World::Run(UpdateList& list) {
  // Components added during the pass have not started; they run next frame.
  const std::size_t count = list.entries.size();
  for (std::size_t index = 0; index < count; ++index) {
    Component* component = list.entries[index];
    if (component == nullptr || !component->started || !component->activeAndEnabled) continue;
    Call(*component, list.callback);
    // Read after the call: a component with this flag set is called once and then dropped from the
    // list.
    if (component->*list.notOverridden) list.Forget(*component);
  }
  // Only now, because closing holes during the loop would shift entries past the index.
  list.Sweep();
}

// The component remembers its index in this list, so Forget needs no search.
void World::UpdateList::Add(Component& component) {
  component.*slot = entries.size();
  entries.push_back(&component);
}

void World::UpdateList::Forget(Component& component) {
  if (component.*slot == Component::kNoSlot) return;
  // Leaves a hole instead of erasing, since Run may be in the middle of the list.
  entries[component.*slot] = nullptr;
  component.*slot = Component::kNoSlot;
  hasHoles = true;
}

// Closes the holes in order and renumbers: in A, null, C the last entry moves from slot 2 to 1.
// Without holes it costs nothing.
void World::UpdateList::Sweep() {
  if (!std::exchange(hasHoles, false)) return;
  std::erase(entries, nullptr);
  for (std::size_t index = 0; index < entries.size(); ++index)
    entries[index]->*slot = index;
}

void World::RunDeferredDestroys() {
  for (int round = 0; round < kDestroyRoundsPerFrame; ++round) {
    if (destroyQueue.empty() && componentDestroyQueue.empty()) break;
    // The queues are taken out whole, so whatever the callbacks destroy forms the next round.
    const std::vector<Ref<Object>> objects = std::exchange(destroyQueue, {});
    const std::vector<Ref<Component>> components = std::exchange(componentDestroyQueue, {});
    // The callbacks of the whole wave run before anything in it is freed, so an OnDestroy can
    // still reach the others.
    for (const Ref<Object>& object : objects) {
      if (Object* target = object.Get()) CallDestroyCallbacks(*target);
    }
    for (const Ref<Component>& component : components) {
      if (Component* target = component.Get()) CallDestroyCallbacks(*target);
    }
    for (const Ref<Component>& component : components) {
      Component* target = component.Get();
      if (target == nullptr) continue;
      auto& owned = target->object->components;
      std::erase_if(owned, [target](const auto& each) { return each.get() == target; });
    }
    FreeObjects(objects);
  }
  updaters.Sweep();
  lateUpdaters.Sweep();
  // After the freeing, so a scene emptied this frame is dropped this frame.
  SweepScenes();
}

void World::FreeObjects(const std::vector<Ref<Object>>& objects) {
  // All are marked first, so the search for a freed ancestor does not depend on the order of the
  // queue.
  for (const Ref<Object>& object : objects) {
    if (Object* target = object.Get()) target->freeing = true;
  }
  // One pass over each list of siblings: erasing one by one would be quadratic in wide trees.
  std::vector<std::vector<std::unique_ptr<Object>>*> siblingLists;
  for (const Ref<Object>& object : objects) {
    Object* target = object.Get();
    if (target == nullptr || !target->freeing) continue;
    bool belowAnother = false;
    for (const Object* above = target->parent; above != nullptr && !belowAnother;
         above = above->parent)
      belowAnother = above->freeing;
    // Goes with the freed object above it.
    if (belowAnother) continue;
    siblingLists.push_back(&target->Siblings());
  }
  // Destroying 100 children of one parent lists the same siblings 100 times; sorting and removing
  // repeats leaves one pass.
  std::sort(siblingLists.begin(), siblingLists.end());
  siblingLists.erase(std::unique(siblingLists.begin(), siblingLists.end()), siblingLists.end());
  std::vector<std::unique_ptr<Object>> freed;
  for (auto* siblings : siblingLists) {
    // Keeps the survivors in order: with x and y going, A, x, B, y becomes A, B and the other two
    // are moved out.
    const auto kept = std::stable_partition(siblings->begin(), siblings->end(),
                                            [](const auto& each) { return !each->freeing; });
    std::move(kept, siblings->end(), std::back_inserter(freed));
    siblings->erase(kept, siblings->end());
  }
  // Destructors run only once the sibling lists are whole again.
  freed.clear();
}

void World::CallDestroyCallbacks(Object& root) {
  ForEachInTree(root, [this](Object& each) {
    // Ends this visit only; the walk still goes on to the children. An object destroyed by itself
    // and again through its parent is handled once.
    if (std::exchange(each.destroyCallbacksDone, true)) return;
    ForEachComponentIn(each, [this](Component& component) { CallDestroyCallbacks(component); });
  });
}

// A component that never woke gets neither callback. Marking it done first also makes
// WakeComponent and RefreshComponent refuse to bring it back from inside OnDisable.
void World::CallDestroyCallbacks(Component& component) {
  if (std::exchange(component.destroyCallbacksDone, true)) return;
  if (component.activeAndEnabled) {
    component.activeAndEnabled = false;
    Call(component, Callback::OnDisable);
  }
  if (component.awake) Call(component, Callback::OnDestroy);
}

// Clears the raw pointers in the three lists, so it must run before the component's memory goes.
// The start queue gets a null, which keeps the slots of the others right.
void World::ForgetComponent(Component& component) {
  updaters.Forget(component);
  lateUpdaters.Forget(component);
  if (component.startSlot != Component::kNoSlot) startQueue[component.startSlot] = nullptr;
}

void World::SweepScenes() {
  for (std::size_t index = 0; index < pendingUnloads.size();) {
    Scene* scene = pendingUnloads[index].scene;
    if (!scene->roots.empty()) {
      // Something was put into the scene while it was going; it goes too.
      for (const auto& root : scene->roots)
        Destroy(*root);
      ++index;
      continue;
    }
    // Moved out because the erase below destroys the entry. The callback runs last, when the scene
    // is gone and the lists are consistent, so it may start another unload. The index stays, as
    // the next entry has moved into its place.
    std::function<void()> onUnloaded = std::move(pendingUnloads[index].onUnloaded);
    pendingUnloads.erase(pendingUnloads.begin() + static_cast<std::ptrdiff_t>(index));
    std::erase_if(scenes, [scene](const auto& each) { return each.get() == scene; });
    if (onUnloaded) CallLogged("Scene unload callback", onUnloaded);
  }
}

}  // namespace engine
