/*
 * Drives the scene world through whole frames of a headless engine and checks which component
 * callbacks run, in what order and in which frame. JournalComponent appends entries such as
 * "A.Awake@0" (label, callback, frame) to one static journal, which the fixture empties before a
 * test and the tests filter by substring. Objects are made directly in `world`, or built in a
 * second world and instantiated into the first. Creation and activation call back at once, while
 * destruction waits for the end of a frame, so tests hold Ref handles and call RunFrames before
 * asking what is still alive.
 */
#include "engine/scene/world.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/ref.h"
#include "support/headless_engine.h"
#include "support/lifecycle_journal.h"
#include "support/log_capture.h"

namespace {

using engine::Object;
using engine::Ref;
using support::JournalComponent;
using support::LifecycleJournal;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class WorldTest : public ::testing::Test {
 protected:
  // The journal is static and outlives a test, so entries left by the previous test would
  // otherwise show up in this one.
  WorldTest() { LifecycleJournal::Clear(); }

  // The journal entries that contain `what`, in order.
  static std::vector<std::string> Journal(const std::string& what = "") {
    std::vector<std::string> matching;
    for (const auto& entry : LifecycleJournal::Entries()) {
      // An empty `what` is found at position 0 of every string, so Journal() without an argument
      // returns the whole journal.
      if (entry.find(what) != std::string::npos) matching.push_back(entry);
    }
    return matching;
  }

  // Returns the component, not the object; callers reach the object through GetObject(). If the
  // object is active in the hierarchy, Awake and OnEnable are already in the journal when this
  // returns.
  JournalComponent& Spawn(const std::string& name, Object* parent = nullptr) {
    return world.CreateObject(name, parent).AddComponent<JournalComponent>();
  }

  // Members are destroyed in reverse order, so each world goes before the engine it was built on.
  // Keep every engine declared above its world.
  support::HeadlessEngine headless;
  engine::World world{headless.engine};
  // Originals to copy from live here: their engine never runs a frame.
  support::HeadlessEngine originalsEngine;
  // Components made here write to the same journal as those in `world`, which is why tests clear
  // it after building an original and before instantiating it.
  engine::World originals{originalsEngine.engine};
};

// RunFrames(1) runs frame 0 and leaves the counter at 1, so what happens between the two runs is
// journalled with @1. The components are already disabled when the object is destroyed, so
// OnDisable appears once for each and is not repeated before OnDestroy.
TEST_F(WorldTest, CallsTheLifecycleInOrderAcrossFrames) {
  Object& object = world.CreateObject("A");
  auto& first = object.AddComponent<JournalComponent>();
  first.label = "A1";
  auto& second = object.AddComponent<JournalComponent>();
  second.label = "A2";
  headless.RunFrames(1);
  EXPECT_TRUE(first.IsActiveAndEnabled());
  object.SetActive(false);
  EXPECT_FALSE(first.IsActiveAndEnabled());
  // IsEnabled is the component's own switch, which deactivating the object leaves alone;
  // IsActiveAndEnabled needs both.
  EXPECT_TRUE(first.IsEnabled());
  world.Destroy(object);
  // Destroy only marks the object here. The reference stays usable until the next frame has run,
  // and must not be touched after that.
  EXPECT_TRUE(object.IsDestroyPending());
  headless.RunFrames(1);

  // Labels are set after AddComponent, so the first two calls still carry the object's name.
  EXPECT_THAT(Journal(), ElementsAre("A.Awake@0", "A.OnEnable@0", "A.Awake@0", "A.OnEnable@0",
                                     "A1.Start@0", "A2.Start@0", "A1.Update@0", "A2.Update@0",
                                     "A1.LateUpdate@0", "A2.LateUpdate@0", "A1.OnDisable@1",
                                     "A2.OnDisable@1", "A1.OnDestroy@1", "A2.OnDestroy@1"));
}

// One way of bringing "Late" into the world, with the journal entry its Start must leave.
// `arrange` may run frames itself, so the frame in `expectedStart` counts from the creation of the
// engine, not from the RunFrames call in the test.
struct StartCase {
  std::string name;
  // Makes the "Late" object at some point.
  std::function<void(engine::World&, support::HeadlessEngine&)> arrange;
  std::string expectedStart;

  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const StartCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class StartTest : public WorldTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartTest, StartRunsInTheFirstFrameTheComponentRuns) {
  GetParam().arrange(world, headless);
  // Six frames reach past the latest expected start in either kind of case: frames 0 to 5 when
  // `arrange` ran none, or 4 to 9 when it ran four.
  headless.RunFrames(6);
  const auto starts = Journal("Late.Start");
  // Fatal, because front() below needs an entry; the exact count also shows that Start does not
  // run again in later frames.
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts.front(), GetParam().expectedStart);
  // Its first Update comes in the same frame as Start, never before.
  const auto updates = Journal("Late.Update");
  ASSERT_FALSE(updates.empty());
  // Compares only the part from '@' on: "Late.Update@3" and "Late.Start@3" both give "@3".
  EXPECT_EQ(updates.front().substr(updates.front().find('@')),
            GetParam().expectedStart.substr(GetParam().expectedStart.find('@')));
}

JournalComponent& SpawnLate(engine::World& world) {
  return world.CreateObject("Late").AddComponent<JournalComponent>();
}

// A spawner that makes "Late" during one of its calls in frame 2.
void SpawnDuring(engine::World& world, bool late) {
  auto& spawner = world.CreateObject("Spawner").AddComponent<JournalComponent>();
  // `mutable` lets the stored lambda change its own `done`, which starts as false. The world is
  // captured by reference and must outlive the spawner, which it owns.
  auto once = [&world, done = false](JournalComponent& self) mutable {
    // Frame 2 is in the middle of the run, so the spawner itself has long started. An object made
    // during that frame's Update or LateUpdate has missed the frame's starts, hence the expected
    // Start in frame 3 for both cases.
    if (done || self.GetWorld().GetTime().frameCount != 2) return;
    done = true;
    SpawnLate(world);
  };
  (late ? spawner.onLateUpdate : spawner.onUpdate) = once;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartTest,
    ::testing::Values(
        StartCase{"BeforeTheFirstFrame",
                  [](engine::World& world, support::HeadlessEngine&) { SpawnLate(world); },
                  "Late.Start@0"},
        StartCase{"DuringAnotherUpdate",
                  [](engine::World& world, support::HeadlessEngine&) { SpawnDuring(world, false); },
                  "Late.Start@3"},
        StartCase{"DuringLateUpdate",
                  [](engine::World& world, support::HeadlessEngine&) { SpawnDuring(world, true); },
                  "Late.Start@3"},
        StartCase{"FromTheMainThreadQueue",
                  [](engine::World& world, support::HeadlessEngine& headless) {
                    headless.engine.After(2.0 / 60.0, [&world] { SpawnLate(world); });
                  },
                  "Late.Start@1"},
        StartCase{"InactiveUntilActivated",
                  [](engine::World& world, support::HeadlessEngine& headless) {
                    Object& late = world.CreateObject("Late");
                    // Deactivated before the component is added, so not even Awake runs yet.
                    // RunFrames(4) covers frames 0 to 3, which makes 4 the first frame in which
                    // Late can start.
                    late.SetActive(false);
                    late.AddComponent<JournalComponent>();
                    headless.RunFrames(4);
                    late.SetActive(true);
                  },
                  "Late.Start@4"},
        StartCase{"DisabledUntilEnabled",
                  [](engine::World& world, support::HeadlessEngine& headless) {
                    auto& late = SpawnLate(world);
                    // Unlike the inactive case, Awake and OnEnable have already run inside
                    // SpawnLate; only Start is held back. Frame 0 passes while the component is
                    // disabled, so Start comes in frame 1.
                    late.SetEnabled(false);
                    headless.RunFrames(1);
                    late.SetEnabled(true);
                  },
                  "Late.Start@1"}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(WorldTest, AwakeWaitsForTheObjectToBecomeActive) {
  Object& parent = world.CreateObject("Parent");
  parent.SetActive(false);
  // The child's own active flag is set; it is the inactive parent that keeps it asleep.
  Spawn("Child", &parent);
  headless.RunFrames(2);
  EXPECT_THAT(Journal(), IsEmpty());

  // Activation wakes the child inside this call, with no frame needed. Frames 0 and 1 have run, so
  // the entries carry @2.
  parent.SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("Child.Awake@2", "Child.OnEnable@2"));
}

TEST_F(WorldTest, CreationHookRunsForTheWholeTreeBeforeAnyAwake) {
  // The hook is set on `world` only, so building the original does not trigger it. Its entries
  // have no frame suffix, which sets them apart from the component's own.
  world.SetComponentCreatedHook([](engine::Component& component) {
    LifecycleJournal::Entries().push_back(component.GetObject().Name() + ".Hook");
  });
  Object& original = originals.CreateObject("Root");
  original.AddComponent<JournalComponent>();
  originals.CreateObject("Child", &original).AddComponent<JournalComponent>();
  LifecycleJournal::Clear();

  // All hooks must come before the first Awake, so that whatever a hook sets up on Child is
  // already there when Root wakes and looks at it.
  world.Instantiate(original);
  EXPECT_THAT(Journal(), ElementsAre("Root.Hook", "Child.Hook", "Root.Awake@0", "Root.OnEnable@0",
                                     "Child.Awake@0", "Child.OnEnable@0"));
}

TEST_F(WorldTest, AHookThatThrowsFailsInstantiateAndNothingOfTheTreeRuns) {
  Object& original = originals.CreateObject("Root");
  original.AddComponent<JournalComponent>();
  LifecycleJournal::Clear();
  world.SetComponentCreatedHook(
      [](engine::Component&) { throw std::runtime_error("No binding for ILevelProvider"); });

  EXPECT_THROW(world.Instantiate(original), std::runtime_error);
  // The frame gives any leftover of the failed copy a chance to start or update, which the empty
  // journal then rules out.
  headless.RunFrames(1);
  EXPECT_THAT(Journal(), IsEmpty());
  // Inactive::Include widens the search, so a half-made tree that was merely left inactive would
  // be found too.
  EXPECT_EQ(world.FindObjectOfType<JournalComponent>(engine::Inactive::Include), nullptr);
}

TEST_F(WorldTest, ACopyWakesOnlyWhatIsActiveInTheHierarchyWhereItIsPlaced) {
  // Root { Off (inactive) { Below }, On }
  Object& original = originals.CreateObject("Root");
  original.AddComponent<JournalComponent>();
  Object& off = originals.CreateObject("Off", &original);
  off.AddComponent<JournalComponent>();
  // Off has already woken in the originals' world. The copy takes over the inactive flag but not
  // the fact of having been awake, so the copied Off must stay silent.
  off.SetActive(false);
  originals.CreateObject("Below", &off).AddComponent<JournalComponent>();
  originals.CreateObject("On", &original).AddComponent<JournalComponent>();
  Object& hidden = world.CreateObject("Hidden");
  hidden.SetActive(false);
  LifecycleJournal::Clear();

  const Object& atRoot = world.Instantiate(original);
  EXPECT_THAT(Journal(".Awake"), ElementsAre("Root.Awake@0", "On.Awake@0"));
  // Below is active by its own flag, yet its parent Off is not, and activity needs every ancestor.
  EXPECT_FALSE(atRoot.Find("Off/Below")->IsActiveInHierarchy());
  LifecycleJournal::Clear();

  const Object& below = world.Instantiate(original, &hidden);
  EXPECT_THAT(Journal(), IsEmpty());
  EXPECT_FALSE(below.IsActiveInHierarchy());
  EXPECT_FALSE(below.Find("On")->IsActiveInHierarchy());
  // Activating the parent wakes exactly what the copy at the root woke; Off and Below still sleep
  // because of Off's own flag.
  hidden.SetActive(true);
  EXPECT_THAT(Journal(".Awake"), ElementsAre("Root.Awake@0", "On.Awake@0"));
  EXPECT_TRUE(below.Find("On")->IsActiveInHierarchy());
}

// Where the tree's objects and components lie, in walking order: each object, its components,
// then its children.
void CollectLayout(const Object& object, std::vector<const void*>& layout) {
  layout.push_back(&object);
  for (const auto& component : object.Components())
    layout.push_back(component.get());
  for (const auto& child : object.Children())
    CollectLayout(*child, layout);
}

// A copy lies in memory in the order it is walked; one made after it went must too, or large
// trees that come and go spread over memory and slow down.
TEST_F(WorldTest, ATreeMadeAgainTakesTheMemoryOfTheOneBeforeInTheSameOrder) {
  Object& original = originals.CreateObject("Root");
  original.AddComponent<JournalComponent>();
  // One root, three branches and nine leaves make 13 objects with a component each, so each layout
  // holds 26 addresses.
  for (int middle = 0; middle < 3; ++middle) {
    Object& branch = originals.CreateObject("Branch", &original);
    branch.AddComponent<JournalComponent>();
    for (int leaf = 0; leaf < 3; ++leaf)
      originals.CreateObject("Leaf", &branch).AddComponent<JournalComponent>();
  }
  // Only addresses are collected. They are compared after the first tree is gone and must never be
  // dereferenced.
  std::vector<const void*> before;
  Object& first = world.Instantiate(original);
  CollectLayout(first, before);
  world.Destroy(first);
  // Destruction ends with the frame; without it the first copy would still occupy its memory when
  // the second is made.
  headless.RunFrames(1);

  std::vector<const void*> after;
  CollectLayout(world.Instantiate(original), after);

  EXPECT_EQ(after, before);
}

TEST_F(WorldTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  auto& doomed = Spawn("Doomed");
  Spawn("Child", &doomed.GetObject());
  const Ref<Object> object = doomed.GetObject();
  const Ref<JournalComponent> component = doomed;
  auto& destroyer = Spawn("Destroyer");
  destroyer.onUpdate = [&](JournalComponent&) {
    // The second frame has number 1, so the first RunFrames passes without destroying anything and
    // the journal can be cleared in between.
    if (headless.engine.GetTime().frameCount == 1) world.Destroy(*object);
  };
  headless.RunFrames(1);
  LifecycleJournal::Clear();

  bool aliveInLateUpdate = false;
  destroyer.onLateUpdate = [&](JournalComponent&) {
    // Objects pending destruction still count in searches: Doomed, Child and Destroyer make 3.
    aliveInLateUpdate = object.IsAlive() && world.FindObjectsOfType<JournalComponent>().size() == 3;
  };
  headless.RunFrames(1);

  EXPECT_TRUE(aliveInLateUpdate);
  EXPECT_FALSE(object.IsAlive());
  EXPECT_FALSE(component.IsAlive());
  // The doomed pair still ran this frame; then parent before child.
  EXPECT_THAT(Journal("Doomed."), ElementsAre("Doomed.Update@1", "Doomed.LateUpdate@1",
                                              "Doomed.OnDisable@1", "Doomed.OnDestroy@1"));
  EXPECT_THAT(Journal("OnDestroy"), ElementsAre("Doomed.OnDestroy@1", "Child.OnDestroy@1"));
}

TEST_F(WorldTest, ReplacingACopyLeavesBothUntilTheFrameEndsAndOneAfter) {
  Object& area = originals.CreateObject("Area");
  area.AddComponent<JournalComponent>();
  Object& parent = world.CreateObject("LevelParent");
  Ref<Object> placed = world.Instantiate(area, &parent);
  headless.RunFrames(1);

  // The level loader's step: destroy the placed copy, place a new one, in one frame.
  world.Destroy(*placed);
  // The old copy is still a child of the parent at this point, so the count is 2 until the frame
  // has run.
  placed = world.Instantiate(area, &parent);
  EXPECT_EQ(parent.Children().size(), 2u);
  headless.RunFrames(1);
  EXPECT_EQ(parent.Children().size(), 1u);
  EXPECT_EQ(parent.Children().front().get(), placed.Get());
}

TEST_F(WorldTest, DestroyingTwiceOrFromOnDestroyFinishesInTheSameFrame) {
  auto& first = Spawn("First");
  const Ref<Object> second = Spawn("Second").GetObject();
  // This runs while the world is already destroying objects at the end of the frame, so the pass
  // has to pick up what is added during it. Otherwise Second would survive until the next frame.
  first.onDestroy = [&](JournalComponent&) { world.Destroy(*second); };
  world.Destroy(first.GetObject());
  // The repeated call must not queue First again; the journal below expects a single OnDestroy for
  // it.
  world.Destroy(first.GetObject());
  headless.RunFrames(1);

  EXPECT_FALSE(second.IsAlive());
  EXPECT_THAT(Journal("OnDestroy"), ElementsAre("First.OnDestroy@0", "Second.OnDestroy@0"));
}

TEST_F(WorldTest, DestroyingAComponentKeepsItsObject) {
  auto& component = Spawn("Holder");
  const Ref<JournalComponent> reference = component;
  const Ref<Object> object = component.GetObject();
  world.Destroy(component);
  headless.RunFrames(1);

  EXPECT_FALSE(reference.IsAlive());
  ASSERT_TRUE(object.IsAlive());
  EXPECT_THAT(object->Components(), IsEmpty());
  EXPECT_THAT(Journal("Holder.OnDestroy"), ElementsAre("Holder.OnDestroy@0"));
  // The component was marked before the frame ran, yet it still gets that frame's Update, as
  // destruction comes at the end.
  EXPECT_THAT(Journal("Holder.Update"), ElementsAre("Holder.Update@0"));
}

TEST_F(WorldTest, StaleReferencesStayDeadWhenTheirSlotIsReused) {
  Object& first = world.CreateObject("First");
  const Ref<Object> stale = first;
  const Ref<engine::Component> staleComponent = first.AddComponent<JournalComponent>();
  world.Destroy(first);
  headless.RunFrames(1);
  // The freed slots are the first to be handed out again.
  Object& second = world.CreateObject("Second");
  second.AddComponent<JournalComponent>();

  EXPECT_FALSE(stale.IsAlive());
  EXPECT_EQ(stale.Get(), nullptr);
  EXPECT_FALSE(staleComponent.IsAlive());
  // The new object has the same slot index as the stale handle, so the index alone cannot decide
  // whether a reference is alive.
  EXPECT_EQ(stale.GetHandle().index, second.GetHandle().index);
  // Access through the arrow throws on a dead reference, whereas Get() returns null and leaves the
  // check to the caller.
  EXPECT_THROW((void)stale->Name(), engine::StaleReferenceError);
  EXPECT_FALSE(Ref<Object>().IsAlive());
}

TEST_F(WorldTest, StaleReferencesStayDeadWhenAnotherObjectTakesTheirMemory) {
  Object& first = world.CreateObject("First");
  auto& firstComponent = first.AddComponent<JournalComponent>();
  // Raw addresses are saved now because a dead Ref no longer yields them.
  const void* firstAddress = &first;
  const void* firstComponentAddress = &firstComponent;
  const Ref<Object> stale = first;
  const Ref<JournalComponent> staleComponent = firstComponent;
  world.Destroy(first);
  headless.RunFrames(1);
  // Pools hand the freed memory out again first.
  Object& second = world.CreateObject("Second");
  auto& secondComponent = second.AddComponent<JournalComponent>();
  // A precondition of the test: unless the memory really is reused, a stale reference that only
  // compared addresses would pass unnoticed.
  ASSERT_EQ(static_cast<const void*>(&second), firstAddress);
  ASSERT_EQ(static_cast<const void*>(&secondComponent), firstComponentAddress);

  EXPECT_EQ(stale.Get(), nullptr);
  EXPECT_EQ(staleComponent.Get(), nullptr);
  // The same address must resolve for new references while the old ones stay dead.
  EXPECT_EQ(Ref<Object>(second).Get(), &second);
  EXPECT_EQ(Ref<JournalComponent>(secondComponent).Get(), &secondComponent);
}

TEST_F(WorldTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
  support::LogCapture log;
  auto& thrower = Spawn("Thrower");
  thrower.onUpdate = [](JournalComponent&) { throw std::runtime_error("boom"); };
  // Spawned after Thrower, so its Update comes later in the same frame and would be skipped if the
  // exception ended the loop. The entry for frame 1 shows that the following frame runs as well.
  Spawn("Calm");
  headless.RunFrames(2);

  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "JournalComponent.Update of 'Thrower' failed: boom"));
  EXPECT_THAT(Journal("Calm.Update"), ElementsAre("Calm.Update@0", "Calm.Update@1"));
}

TEST_F(WorldTest, FindsObjectsByTypeAcrossScenesAndTheKeptScene) {
  engine::Scene& other = world.CreateScene("Other");
  Spawn("InActive");
  auto& hidden = Spawn("Hidden");
  hidden.GetObject().SetActive(false);
  auto& kept = Spawn("Kept");
  world.KeepAcrossScenes(kept.GetObject());
  world.SetActiveScene(other);
  Spawn("InOther");

  // InActive, Kept and InOther are counted; Hidden joins them only with Inactive::Include, which
  // makes 4.
  EXPECT_EQ(world.FindObjectsOfType<JournalComponent>().size(), 3u);
  EXPECT_EQ(world.FindObjectsOfType<JournalComponent>(engine::Inactive::Include).size(), 4u);
  EXPECT_EQ(world.FindObjectOfType<JournalComponent>()->GetObject().Name(), "InActive");
}

TEST_F(WorldTest, KeptObjectsOutliveTheirSceneAndTheKeptSceneIsNotListed) {
  engine::Scene& first = world.CreateScene("First");
  world.CreateScene("Second");
  Object& root = world.CreateObject("Root");
  root.AddComponent<JournalComponent>();
  const Ref<Object> gone = root;
  Object& child = world.CreateObject("AppRoot", &root);
  child.AddComponent<JournalComponent>();
  child.GetTransform().SetLocalPosition({1, 2, 3});
  root.GetTransform().SetLocalPosition({10, 0, 0});
  // Takes the child out from under Root, which is about to go with its scene. The child keeps its
  // place in the world: Root at (10, 0, 0) plus the local (1, 2, 3) gives the (11, 2, 3) checked
  // below.
  world.KeepAcrossScenes(child);
  EXPECT_EQ(child.GetScene(), &world.KeptScene());
  bool unloaded = false;
  // The scene counts as unloaded at once and its roots are marked for destruction, but the
  // callback is checked only after a frame, when the objects are really gone.
  world.UnloadScene(first, [&unloaded] { unloaded = true; });
  EXPECT_FALSE(first.IsLoaded());
  EXPECT_TRUE(root.IsDestroyPending());
  headless.RunFrames(1);

  EXPECT_TRUE(unloaded);
  EXPECT_FALSE(gone.IsAlive());
  const auto remaining = world.FindObjectsOfType<JournalComponent>(engine::Inactive::Include);
  ASSERT_EQ(remaining.size(), 1u);
  EXPECT_EQ(&remaining.front()->GetObject(), &child);
  ASSERT_EQ(world.KeptScene().Roots().size(), 1u);
  EXPECT_EQ(world.KeptScene().Roots().front()->Name(), "AppRoot");
  EXPECT_EQ(world.KeptScene().Roots().front()->GetTransform().Position(), glm::vec3(11, 2, 3));
  ASSERT_EQ(world.LoadedScenes().size(), 1u);
  EXPECT_EQ(world.LoadedScenes().front()->Name(), "Second");
  // Root was made in First, the scene just unloaded, so the active scene has to move on to the one
  // that remains.
  EXPECT_EQ(world.ActiveScene()->Name(), "Second");
}

TEST_F(WorldTest, TearingDownTheWorldDestroysEverythingWithCallbacks) {
  {
    // A further world on the fixture's engine, whose scope ends before the check. No frame runs,
    // so the destructor alone has to call OnDestroy, and the entries carry @0.
    engine::World doomed(headless.engine);
    doomed.CreateObject("Gone").AddComponent<JournalComponent>();
    // Kept has no component and so leaves no entry itself; the component on its child shows that
    // teardown reaches below the roots of the kept scene.
    doomed.KeepAcrossScenes(doomed.CreateObject("Kept"));
    doomed.CreateObject("KeptChild", doomed.KeptScene().Roots().front().get())
        .AddComponent<JournalComponent>();
  }
  EXPECT_THAT(Journal("OnDestroy"), ElementsAre("Gone.OnDestroy@0", "KeptChild.OnDestroy@0"));
}

}  // namespace
