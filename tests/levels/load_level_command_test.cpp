/*
 * Checks how a dispatched PrepareLevel becomes a placed area and, after a delay, a
 * LevelReadyToStart signal. The fixture plants two areas, configures levels "a" and "b" over them
 * and adds the parent that the command places areas under. Tests build a level, dispatch it, then
 * advance frames to watch the parent's children and the numbers collected in `ready`. Placing
 * happens within the dispatch; the ready signal and the removal of an old area need frames.
 */
#include "levels/load_level_command.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/object.h"
#include "levels/level_builder.h"
#include "levels/level_flow_signals.h"
#include "levels/level_stage.h"
#include "levels/template_level_parent.h"

namespace {

using twindle::Level;
using twindle::LevelReadyToStart;
using twindle::PrepareLevel;
using twindle::TemplateArea;
using twindle::TemplateLevelParent;

// Notes that the sequence went on.
class AfterLoading final : public corvane::Command {
 public:
  void Execute() override { Journal().push_back("after loading"); }
  // Static because the test never holds the command object itself. The lines therefore outlive a
  // test, and a test using them clears them first.
  static std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
  }
};

class LoadLevelCommandTest : public levels_test::LevelStage {
 protected:
  LoadLevelCommandTest() {
    PlantArea("Area_1");
    PlantArea("Area_2");
    Configure(R"({"MainLevelsOrder": ["a", "b"]})",
              R"([{"LevelId": "a", "AreaId": "Area_1"}, {"LevelId": "b", "AreaId": "Area_2"}])");
    // Needs the creation hook set by the base constructor: the component binds itself in the
    // context, which is where the command finds it.
    parentObject.AddComponent<TemplateLevelParent>();
    commands.Bind<PrepareLevel>().To<twindle::LoadLevelCommand>().InSequence();
    injection.Bind<LevelReadyToStart>().ToSingleton();
    Get<LevelReadyToStart>()->AddListener(
        [this](const Level& level) { ready.push_back(level.LevelNumber); });
  }

  [[nodiscard]] Level Build(int number) {
    return Get<twindle::ILevelBuilder>()->BuildLevel(number);
  }

  [[nodiscard]] std::vector<std::string> PlacedAreas() const {
    std::vector<std::string> names;
    for (const auto& child : parentObject.Children())
      names.push_back(child->Name());
    return names;
  }

  // The base class owns `world`, so it exists when this initialiser runs, and the object is ready
  // for the constructor body.
  engine::Object& parentObject = world.CreateObject("Level Parent");
  std::vector<int> ready;
};

TEST_F(LoadLevelCommandTest, TheParentBindsItselfForTheCommandsAndUnbindsWhenDestroyed) {
  // Comparing addresses proves that the binding leads to the component on the object and not to a
  // second instance.
  EXPECT_EQ(Get<TemplateLevelParent>().get(), parentObject.GetComponent<TemplateLevelParent>());
  world.Destroy(parentObject);
  headless.RunFrames(1);
  EXPECT_FALSE(injection.HasBinding<TemplateLevelParent>());
}

TEST_F(LoadLevelCommandTest, PlacesTheAreaLogsItAndIsReadyAfterTheDelay) {
  Get<PrepareLevel>()->Dispatch(Build(2));
  EXPECT_EQ(log.Texts(engine::LogLevel::Info).back(),
            "<color=green>Loading level 2 with id: b, area: Area_2 </color>");
  // No frame has run yet: the area is placed during the dispatch itself.
  EXPECT_EQ(PlacedAreas(), std::vector<std::string>{"Area_2"});
  const auto* parent = parentObject.GetComponent<TemplateLevelParent>();
  ASSERT_TRUE(parent->Area().IsAlive());
  EXPECT_EQ(parent->Area().Get()->areaId, "Area_2");
  // 0.5 s at 60 frames a second.
  headless.RunFrames(29);
  EXPECT_TRUE(ready.empty());
  headless.RunFrames(1);
  EXPECT_EQ(ready, std::vector<int>{2});
  // Another second of frames shows that the signal is sent once and does not repeat.
  headless.RunFrames(60);
  EXPECT_EQ(ready, std::vector<int>{2});
}

TEST_F(LoadLevelCommandTest, ReleasesItsSequenceBeforeTheDelay) {
  // The fixture's one-command sequence is removed first, so that only the sequence with the
  // follower runs.
  commands.Unbind<PrepareLevel>();
  AfterLoading::Journal().clear();
  commands.Bind<PrepareLevel>().To<twindle::LoadLevelCommand>().To<AfterLoading>().InSequence();
  Get<PrepareLevel>()->Dispatch(Build(1));
  // It ran at once, while the level is not yet ready.
  EXPECT_EQ(AfterLoading::Journal(), std::vector<std::string>{"after loading"});
  EXPECT_TRUE(ready.empty());
  headless.RunFrames(30);
  EXPECT_EQ(ready, std::vector<int>{1});
}

TEST_F(LoadLevelCommandTest, ANoDelayIsTheNextFrame) {
  configs->LevelSettings.AssignFromText(R"({"LevelLoadingDelay": 0})");
  Get<PrepareLevel>()->Dispatch(Build(1));
  // Even a delay of zero does not signal from inside the dispatch, so the sender finishes its own
  // work before listeners hear of the level.
  EXPECT_TRUE(ready.empty());
  headless.RunFrames(1);
  EXPECT_EQ(ready, std::vector<int>{1});
}

TEST_F(LoadLevelCommandTest, LoadingAnotherLevelLeavesOneAreaAfterTheFrame) {
  Get<PrepareLevel>()->Dispatch(Build(1));
  headless.RunFrames(1);
  Get<PrepareLevel>()->Dispatch(Build(2));
  // Destruction waits for the end of the frame.
  EXPECT_EQ(PlacedAreas(), (std::vector<std::string>{"Area_1", "Area_2"}));
  headless.RunFrames(1);
  EXPECT_EQ(PlacedAreas(), std::vector<std::string>{"Area_2"});
  // Loading the level that is already placed replaces its area too and must not leave two of them
  // or none.
  Get<PrepareLevel>()->Dispatch(Build(2));
  headless.RunFrames(1);
  EXPECT_EQ(PlacedAreas(), std::vector<std::string>{"Area_2"});
  EXPECT_EQ(parentObject.GetComponent<TemplateLevelParent>()->Area().Get()->areaId, "Area_2");
}

}  // namespace
