/*
 * Checks loading and unloading of scenes from JSON files on disk, through to the order of the
 * lifecycle calls their objects receive. The fixture plants small scene files in a temporary
 * folder; a test asks the scene manager for an operation and runs a frame, because requests are
 * carried out by the frame loop and not by the call. Results are read from the operation, the
 * world's list of scenes, the captured log and a shared journal with entries such as
 * "Splash.Awake@1", the number being the frame.
 */
#include "engine/scene/scene_manager.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/scene/world.h"
#include "engine/storage/disk_file_system.h"
#include "support/headless_engine.h"
#include "support/lifecycle_journal.h"
#include "support/log_capture.h"
#include "support/temp_data_folder.h"

namespace {

using engine::LoadSceneMode;
using engine::SceneOperation;
using support::JournalComponent;
using support::LifecycleJournal;
using ::testing::ElementsAre;

// Keeps the order of the world's list, which the tests compare, and copies the names so the result
// stays valid after a scene is unloaded.
std::vector<std::string> SceneNames(const engine::World& world) {
  std::vector<std::string> names;
  for (const engine::Scene* scene : world.LoadedScenes())
    names.push_back(scene->Name());
  return names;
}

class SceneManagerTest : public ::testing::Test {
 protected:
  SceneManagerTest() {
    // The journal is static and would otherwise still hold the entries of the test before.
    LifecycleJournal::Clear();
    for (const char* name : {"Splash", "Loader", "Game"}) {
      // Each scene holds one object named after the scene, so a journal entry tells which scene it
      // came from.
      assets.Plant(std::string("Scenes/") + name + ".json",
                   std::string(R"({ "objects": [ { "name": ")") + name +
                       R"(", "components": [ { "type": "JournalComponent" } ] } ] })");
    }
  }

  support::TempDataFolder assets;
  support::HeadlessEngine headless;
  engine::DiskFileSystem files;
  engine::Resources resources{files, assets.At("Resources")};
  engine::World world{headless.engine};
  // Refers to the world, the templates and the files above, so it is declared last and destroyed
  // first.
  engine::SceneManager scenes{world, resources.Templates(), files, assets.At("Scenes")};
};

TEST_F(SceneManagerTest, ALoadCompletesNextFrameAndItsObjectsStartThen) {
  // Uses up frame 0, so the load falls in frame 1 and a wrong frame number in the journal cannot
  // hide behind a zero.
  headless.RunFrames(1);
  const auto operation = scenes.LoadSceneAsync("Splash");
  EXPECT_FALSE(operation->IsDone());
  EXPECT_EQ(operation->Progress(), 0.0f);
  bool completed = false;
  operation->OnCompleted(
      [&completed](const SceneOperation& done) { completed = done.Succeeded(); });
  headless.RunFrames(1);

  EXPECT_TRUE(completed);
  EXPECT_EQ(operation->Progress(), 1.0f);
  EXPECT_EQ(world.ActiveScene()->Name(), "Splash");
  // All five calls carry the same number: a loaded object goes from Awake to its first LateUpdate
  // within the frame that completes the load.
  EXPECT_THAT(LifecycleJournal::Entries(),
              ElementsAre("Splash.Awake@1", "Splash.OnEnable@1", "Splash.Start@1",
                          "Splash.Update@1", "Splash.LateUpdate@1"));
}

TEST_F(SceneManagerTest, TheStartupRoadOfScenes) {
  // Splash, then Loader added, Splash unloaded, Game added beside Loader.
  scenes.LoadSceneAsync("Splash");
  headless.RunFrames(1);
  const auto loader = scenes.LoadSceneAsync("Loader", LoadSceneMode::Additive);
  headless.RunFrames(1);
  EXPECT_THAT(SceneNames(world), ElementsAre("Splash", "Loader"));
  // An additive load leaves the active scene as it was.
  EXPECT_EQ(world.ActiveScene()->Name(), "Splash");

  const auto unload = scenes.UnloadSceneAsync("Splash");
  headless.RunFrames(1);
  EXPECT_TRUE(unload->Succeeded());
  EXPECT_THAT(SceneNames(world), ElementsAre("Loader"));
  // Unloading the active scene hands that role to the one still loaded.
  EXPECT_EQ(world.ActiveScene()->Name(), "Loader");

  scenes.LoadSceneAsync("Game", LoadSceneMode::Additive);
  headless.RunFrames(1);
  world.SetActiveScene(*world.GetScene("Game"));
  EXPECT_THAT(SceneNames(world), ElementsAre("Loader", "Game"));
  EXPECT_EQ(world.ActiveScene()->Name(), "Game");
  // Splash loads in frame 0, Loader joins in frame 1 and the unload runs in frame 2, hence the @2.
  EXPECT_THAT(LifecycleJournal::Entries(), ::testing::Contains("Splash.OnDestroy@2"));
}

TEST_F(SceneManagerTest, ASingleLoadReplacesEverySceneButKeepsKeptObjects) {
  scenes.LoadSceneAsync("Splash");
  scenes.LoadSceneAsync("Loader", LoadSceneMode::Additive);
  // One frame carries out both queued loads, in the order they were asked for.
  headless.RunFrames(1);
  // Moves the root object into the world's kept scene, which is not among the loaded scenes, so
  // the single load below does not remove it.
  world.KeepAcrossScenes(*world.GetScene("Loader")->Roots().front());
  scenes.LoadSceneAsync("Game", LoadSceneMode::Single);
  headless.RunFrames(1);

  EXPECT_THAT(SceneNames(world), ElementsAre("Game"));
  EXPECT_EQ(world.ActiveScene()->Name(), "Game");
  ASSERT_EQ(world.KeptScene().Roots().size(), 1u);
  EXPECT_EQ(world.KeptScene().Roots().front()->Name(), "Loader");
}

struct FailureCase {
  std::string name;
  // Text planted as Scenes/Broken.json before the request; when empty, no such file is written.
  std::string sceneFile;
  std::string request;
  bool unload;
  // The bare reason as the operation reports it; the log line puts the scene name and the kind of
  // operation in front.
  std::string error;

  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const FailureCase& testCase, std::ostream* out) { *out << testCase.name; }
};

// Uses WithParamInterface because SceneManagerTest already derives from testing::Test, and
// TestWithParam would bring in that base a second time.
class SceneFailureTest : public SceneManagerTest,
                         public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SceneFailureTest, AFailedOperationIsDoneWithItsReasonLogged) {
  const FailureCase& failure = GetParam();
  if (!failure.sceneFile.empty()) assets.Plant("Scenes/Broken.json", failure.sceneFile);
  // A scene that is already loaded shows that a failure leaves the world unchanged, and it gives
  // the last-scene case something to refuse.
  scenes.LoadSceneAsync("Splash");
  headless.RunFrames(1);
  // Created after the first load, so it holds only messages of the operation under test.
  support::LogCapture log;
  const auto operation = failure.unload ? scenes.UnloadSceneAsync(failure.request)
                                        : scenes.LoadSceneAsync(failure.request);
  headless.RunFrames(1);

  ASSERT_TRUE(operation->IsDone());
  EXPECT_FALSE(operation->Succeeded());
  EXPECT_EQ(operation->Error(), failure.error);
  EXPECT_THAT(log.Texts(engine::LogLevel::Error),
              ElementsAre("Scene " + failure.request + " could not be " +
                          (failure.unload ? "unloaded: " : "loaded: ") + failure.error));
  EXPECT_THAT(SceneNames(world), ElementsAre("Splash"));
}

// Errors inside a file name the path to the bad value, such as /objects/0/components/0/type for
// the first component of the first object. The case names become part of the test names, so they
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFailureTest,
    ::testing::Values(
        FailureCase{"Missing", "", "Nowhere", false, "Scenes/Nowhere.json not found"},
        FailureCase{"NotAName", "", "../Splash", false, "'../Splash' is not a scene name"},
        FailureCase{"Malformed", R"({ "objects": [ { "name": 3 } ] })", "Broken", false,
                    "Scenes/Broken.json: /objects/0/name: expected a string, found a number"},
        FailureCase{"UnknownType", R"({ "objects": [ { "components": [ { "type": "Nope" } ] } ] })",
                    "Broken", false,
                    "Scenes/Broken.json: /objects/0/components/0/type: unknown component type "
                    "'Nope'"},
        FailureCase{"UnloadNotLoaded", "", "Game", true, "Scene Game is not loaded"},
        FailureCase{"UnloadTheLastScene", "", "Splash", true,
                    "Scene Splash is the only one loaded"}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(SceneManagerTest, ASceneFileThatCannotBeReadFailsTheLoad) {
  // A folder with the scene's file name exists but cannot be read as a file, which reaches a
  // different error from a missing scene.
  std::filesystem::create_directories(assets.At("Scenes/Folder.json"));
  const auto operation = scenes.LoadSceneAsync("Folder");
  headless.RunFrames(1);

  EXPECT_EQ(operation->Error(),
            "Cannot read " + assets.At("Scenes/Folder.json").string() + ": Is a directory");
}

TEST_F(SceneManagerTest, OperationsAskedForWhileOthersRunWaitForTheNextFrame) {
  std::shared_ptr<SceneOperation> second;
  scenes.LoadSceneAsync("Splash")->OnCompleted([&](const SceneOperation&) {
    // Runs in the middle of frame 0 while operations are being completed. The new request must not
    // join that pass, so it is still open after this frame and done after the next.
    second = scenes.LoadSceneAsync("Loader", LoadSceneMode::Additive);
  });
  headless.RunFrames(1);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->IsDone());
  headless.RunFrames(1);
  EXPECT_TRUE(second->Succeeded());
}

}  // namespace
