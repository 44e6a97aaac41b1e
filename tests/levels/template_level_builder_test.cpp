/*
 * Builds levels through ILevelBuilder from JSON level lists and from area templates planted as
 * files. A level number picks an id from the configured order, the id picks an entry in the level
 * list, and the entry's AreaId picks a template under Levels/Generated. Failed builds are turned
 * into text by BuildFailure, so that one comparison checks both the outcome and the message. The
 * last test checks the id rule, IsAreaId, without a builder.
 */
#include "levels/template_level_builder.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/template.h"
#include "levels/level_stage.h"

namespace {

using twindle::ILevelBuilder;

// Numbers start at 1 and run through the tutorial list before the main one: 1 is "t", 2 is "a", 3
// is "b".
constexpr std::string_view kOrder =
    R"({"TutorialLevelsOrder": ["t"], "MainLevelsOrder": ["a", "b", "c"]})";

class TemplateLevelBuilderTest : public levels_test::LevelStage {};

// An exception of another type is not caught here and fails the calling test.
std::string BuildFailure(ILevelBuilder& builder, int number) {
  try {
    (void)builder.BuildLevel(number);
  } catch (const std::invalid_argument& error) {
    return error.what();
  }
  return "built";
}

TEST_F(TemplateLevelBuilderTest, BuildsTheNumberTheConfigAndTheAreaAndMarksTheTutorial) {
  PlantArea("Area_1");
  PlantArea("Area_2");
  Configure(kOrder, R"([{"LevelId": "t", "AreaId": "Area_1"}, {"LevelId": "a", "AreaId": "Area_2"},
                        {"LevelId": "b", "AreaId": "Area_1"}, {"LevelId": "c", "AreaId": "Area_2"}])");
  const auto builder = Get<ILevelBuilder>();
  const twindle::Level tutorial = builder->BuildLevel(1);
  EXPECT_EQ(tutorial.LevelNumber, 1);
  EXPECT_EQ(tutorial.Config->LevelId, "t");
  EXPECT_TRUE(tutorial.Config->IsTutorial);
  EXPECT_EQ(tutorial.Area->Path(), "Levels/Generated/Area_1");
  const twindle::Level main = builder->BuildLevel(2);
  EXPECT_EQ(main.Config->LevelId, "a");
  EXPECT_FALSE(main.Config->IsTutorial);
  EXPECT_EQ(main.Area->Path(), "Levels/Generated/Area_2");
}

TEST_F(TemplateLevelBuilderTest, TwoNumbersWithTheSameAreaLoadItOnce) {
  PlantArea("Area_1");
  // "b" stands before "a" in this list on purpose: number 3 is "b" by the order, although "b" is
  // the second entry here.
  Configure(kOrder, R"([{"LevelId": "t", "AreaId": "Area_1"}, {"LevelId": "b", "AreaId": "Area_1"},
                        {"LevelId": "a", "AreaId": "Area_1"}])");
  const auto builder = Get<ILevelBuilder>();
  // Still in scope during the second build, so the area is shared while a level is using it.
  const twindle::Level first = builder->BuildLevel(1);
  // Gone from the disk: a second load would find nothing.
  std::filesystem::remove(folder.At("Resources/Levels/Generated/Area_1.json"));
  const twindle::Level third = builder->BuildLevel(3);
  EXPECT_EQ(third.Config->LevelId, "b");
  EXPECT_EQ(third.Area, first.Area);
}

TEST_F(TemplateLevelBuilderTest, AMissingAreaFailsEachTimeAndIsFoundOnceItExists) {
  Configure(kOrder, R"([{"LevelId": "t", "AreaId": "Area_9"}])");
  const auto builder = Get<ILevelBuilder>();
  EXPECT_EQ(BuildFailure(*builder, 1), "Area with id Area_9 wasn't found");
  EXPECT_EQ(BuildFailure(*builder, 1), "Area with id Area_9 wasn't found");
  // The builder is the one that failed twice above; had it remembered the miss, the next build
  // would fail too.
  PlantArea("Area_9");
  EXPECT_EQ(BuildFailure(*builder, 1), "built");
}

TEST_F(TemplateLevelBuilderTest, AnUnknownLevelIdFailsWithIt) {
  Configure(kOrder, R"([{"LevelId": "t", "AreaId": "Area_1"}])");
  // The order names "a" as number 2 but the level list holds "t" alone. The message carries the
  // level id, since no area id is known at that point.
  EXPECT_EQ(BuildFailure(*Get<ILevelBuilder>(), 2), "Cannot find config for a");
}

TEST_F(TemplateLevelBuilderTest, ATemplateWithoutAnAreaAtItsRootIsNotAnArea) {
  // The file is at the right path and parses, but has no components, so it must give the same
  // message as a file that is absent.
  folder.Plant("Resources/Levels/Generated/Area_1.json", R"({"name": "Area_1"})");
  Configure(kOrder, R"([{"LevelId": "t", "AreaId": "Area_1"}])");
  EXPECT_EQ(BuildFailure(*Get<ILevelBuilder>(), 1), "Area with id Area_1 wasn't found");
}

// Area ids can come from the remote configuration: only "Area_" and a plain suffix reaches
// the resources, whatever lies at the path.
TEST_F(TemplateLevelBuilderTest, OnlyPlainAreaIdsReachTheResourcePath) {
  // Plants a complete area, so that a refused id below cannot be failing for want of a file or of
  // its component.
  const auto plantAt = [this](std::string_view path) {
    folder.Plant("Resources/" + std::string(path) + ".json",
                 R"({"name": "x", "components": [{"type": "TemplateArea", "areaId": "x"}]})");
  };
  // "../Secret" and "Area_/../../Secret", taken from Levels/Generated, both lead here.
  plantAt("Levels/Secret");
  plantAt("Levels/Generated/Area_");
  plantAt("Levels/Generated/Area_ok.txt");
  plantAt("Levels/Generated/Area_x/Inner");
  PlantArea("Area_ok");
  // One builder serves every id while Configure runs again before each build, so it has to use the
  // configuration of the moment.
  const auto builder = Get<ILevelBuilder>();
  int number = 0;
  // Each id is its own level, so that nothing cached answers for another.
  const auto build = [&](const std::string& areaId) {
    // The first id becomes level "x1", the next "x2". Each order has that one level and no
    // tutorial, so the number to build stays 1.
    const std::string levelId = "x" + std::to_string(++number);
    Configure(R"({"MainLevelsOrder": [")" + levelId + R"("]})",
              R"([{"LevelId": ")" + levelId + R"(", "AreaId": ")" + areaId + R"("}])");
    return BuildFailure(*builder, 1);
  };
  for (const std::string id :
       {"Area_ok.txt", "Area_x/Inner", "Area_/../../Secret", "../Secret", "Area_", "area_ok",
        "Area_ok ", "Area_o k", "Area_ok/", "Level_ok", ""}) {
    EXPECT_EQ(build(id), "Area with id " + id + " wasn't found") << id;
  }
  // Without ids that pass, a builder refusing everything would satisfy the loop above. The last
  // one mixes both letter cases, a dash, an underscore and a digit.
  for (const std::string id : {"Area_ok", "Area_7", "Area_a-b_C9"}) {
    PlantArea(id);
    EXPECT_EQ(build(id), "built") << id;
  }
}

TEST(AreaIdTest, IsAreaAndThenLettersDigitsUnderscoresOrDashes) {
  EXPECT_TRUE(twindle::IsAreaId("Area_1"));
  EXPECT_TRUE(twindle::IsAreaId("Area_x-Y_2"));
  // The second underscore is the suffix here; the next line has none and is refused.
  EXPECT_TRUE(twindle::IsAreaId("Area__"));
  EXPECT_FALSE(twindle::IsAreaId("Area_"));
  EXPECT_FALSE(twindle::IsAreaId("Area_1.json"));
  // The two bytes are one accented letter in UTF-8: letters outside ASCII do not count.
  EXPECT_FALSE(twindle::IsAreaId("Area_\xc3\xa9"));
  // The length of 7 takes in the zero byte after the six characters. Without it the view would end
  // at "Area_1", which is accepted.
  EXPECT_FALSE(twindle::IsAreaId(std::string_view("Area_1\0", 7)));
}

}  // namespace
