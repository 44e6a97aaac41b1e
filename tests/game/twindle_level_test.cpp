#include "game/twindle_level.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "game/game_stage.h"
#include "game/level_view_provider.h"
#include "game/screen_outline.h"
#include "levels/level_flow_signals.h"

namespace {

using engine::Ref;
using twindle::Figure;
using twindle::TwindleLevel;

constexpr float kTolerance = 1e-4f;

// The whole-figure copy a half was cut from.
const engine::Object* CopyOf(const Ref<Figure>& half) {
  return half.Get()->GetObject().Parent();
}

// Where the half's cubes stand.
glm::vec3 CubesAt(const Ref<Figure>& half) {
  return half.Get()->cubesRoot.Get()->GetTransform().Position();
}

std::vector<std::string> Pips(int count) {
  return std::vector<std::string>(count, "Pip");
}

class TwindleLevelTest : public game_test::GameStage {
 protected:
  explicit TwindleLevelTest(std::uint64_t seed = 7) : GameStage(seed) {
    PlantFigure("Pip");
    Install();
  }

  // A level of `pairs` copies of one figure, started.
  TwindleLevel& Start(int pairs) {
    PlantArea("Area_T", Pips(pairs));
    TwindleLevel& level = PlaceArea("Area_T");
    Dispatch<twindle::LevelStarted>();
    return level;
  }

  // Where the right column's rows stand: for each right half, the row of its partner.
  static std::vector<int> PartnerRows(const TwindleLevel& level) {
    std::vector<int> rows;
    for (const Ref<Figure>& right : level.rightColumn) {
      const auto partner =
          std::find_if(level.leftColumn.begin(), level.leftColumn.end(),
                       [&](const Ref<Figure>& left) { return CopyOf(left) == CopyOf(right); });
      rows.push_back(static_cast<int>(partner - level.leftColumn.begin()));
    }
    return rows;
  }
};

TEST_F(TwindleLevelTest, OnePairStandsMidwayAndFacesItsPartner) {
  TwindleLevel& level = Start(1);
  ASSERT_EQ(level.leftColumn.size(), 1u);
  ASSERT_EQ(level.rightColumn.size(), 1u);
  EXPECT_EQ(CopyOf(level.leftColumn[0]), CopyOf(level.rightColumn[0]));
  const float middle = (level.MinZ() + level.MaxZ()) * 0.5f;
  EXPECT_NEAR(CubesAt(level.leftColumn[0]).z, middle, kTolerance);
  EXPECT_NEAR(CubesAt(level.rightColumn[0]).z, middle, kTolerance);
}

// The cubes, not the halves' origins, land on the columns' points, half a unit above the
// ground's top.
TEST_F(TwindleLevelTest, TwoPairsTradePlacesAndFillTheNearAndFarRows) {
  TwindleLevel& level = Start(2);
  EXPECT_EQ(PartnerRows(level), (std::vector<int>{1, 0}));
  EXPECT_LT(level.MinZ(), level.MaxZ());
  for (const auto* column : {&level.leftColumn, &level.rightColumn}) {
    const float x = column == &level.leftColumn ? level.LeftColumnX() : level.RightColumnX();
    for (std::size_t index = 0; index < 2; ++index) {
      SCOPED_TRACE(index);
      const glm::vec3 cubes = CubesAt((*column)[index]);
      EXPECT_NEAR(cubes.x, x, kTolerance);
      EXPECT_NEAR(cubes.y, 0.5f, kTolerance);
      EXPECT_NEAR(cubes.z, index == 0 ? level.MinZ() : level.MaxZ(), kTolerance);
      const glm::vec3 origin = (*column)[index].Get()->GetObject().GetTransform().Position();
      EXPECT_NEAR(origin.y, 0.0f, kTolerance) << "the root stands 0.5 above the half";
    }
  }
  EXPECT_LT(level.LeftColumnX(), 0.0f);
  EXPECT_NEAR(level.LeftColumnX(), -level.RightColumnX(), kTolerance);
}

TEST_F(TwindleLevelTest, FivePairsFillTheRowsNearToFarWithTheFarthestSecond) {
  TwindleLevel& level = Start(5);
  const float step = (level.MaxZ() - level.MinZ()) / 4.0f;
  // Row r (near to far) holds list index kIndexOfRow[r] in both columns.
  constexpr int kIndexOfRow[] = {0, 2, 3, 4, 1};
  for (int row = 0; row < 5; ++row) {
    SCOPED_TRACE(row);
    const auto index = static_cast<std::size_t>(kIndexOfRow[row]);
    EXPECT_NEAR(CubesAt(level.leftColumn[index]).z, level.MinZ() + step * row, kTolerance);
    EXPECT_NEAR(CubesAt(level.rightColumn[index]).z, level.MinZ() + step * row, kTolerance);
  }
  const std::vector<int> rows = PartnerRows(level);
  for (int index = 0; index < 4; ++index)
    EXPECT_NE(rows[static_cast<std::size_t>(index)], index) << "index " << index;
}

// The area is placed under the home window while the splash's camera still leads; the level
// starts in front of the game's camera alone.
TEST_F(TwindleLevelTest, LaysOutWithTheCameraOfTheMomentNotTheOneItWokeWith) {
  engine::Object& splash = world.CreateObject("Splash Camera");
  splash.GetTransform().SetPosition({0.0f, 0.0f, -24.0f});
  auto& splashCamera = splash.AddComponent<engine::Camera>();
  splashCamera.depth = -1;
  // Made (and prepared) while the splash's camera leads, as the level's controller asks for it.
  const auto outline = Get<twindle::ScreenOutline>();
  PlantArea("Area_T", Pips(2));
  TwindleLevel& level = PlaceArea("Area_T");
  splashCamera.SetEnabled(false);
  Dispatch<twindle::LevelStarted>();
  EXPECT_NEAR(CubesAt(level.leftColumn[0]).y, 0.5f, kTolerance);
  EXPECT_LT(CubesAt(level.leftColumn[0]).x, -1.0f);
  const glm::vec3 near = CubesAt(level.leftColumn[0]);
  const glm::vec3 far = CubesAt(level.leftColumn[1]);
  EXPECT_GT(far.z - near.z, 5.0f);
  EXPECT_NEAR(outline->GetCenterMergePoint().x, 0.0f, kTolerance);
  EXPECT_GT(outline->GetCenterMergePoint().z, near.z + 1.0f);
  EXPECT_LT(outline->GetCenterMergePoint().z, far.z);
}

TEST_F(TwindleLevelTest, AWiderScreenMovesTheColumnsOutward) {
  TwindleLevel& level = Start(2);
  const float portrait = level.RightColumnX() - level.LeftColumnX();
  headless.engine.GetScreen().Resize(1280, 720);
  const float landscape = level.RightColumnX() - level.LeftColumnX();
  EXPECT_GT(landscape, portrait * 1.5f);
}

TEST_F(TwindleLevelTest, RegistersItselfAndStopsListeningWhenDestroyed) {
  TwindleLevel& level = Start(1);
  EXPECT_EQ(Get<twindle::ILevelViewProvider>()->Level(), &level);
  EXPECT_EQ(level.figuresCount, 1);
  world.Destroy(level.GetObject());
  RunFrames(1);
  EXPECT_EQ(Get<twindle::ILevelViewProvider>()->Level(), nullptr);
  EXPECT_NO_THROW(Dispatch<twindle::LevelStarted>());
  EXPECT_NO_THROW(Dispatch<twindle::LevelFailing>());
}

// One level, one deal: a second start of the same view would stack halves beyond its rows (and
// off the screen).
TEST_F(TwindleLevelTest, ASecondStartOfTheSameLevelMakesNoMoreHalves) {
  TwindleLevel& level = Start(1);
  const glm::vec3 placed = CubesAt(level.leftColumn[0]);
  Dispatch<twindle::LevelStarted>();
  EXPECT_EQ(level.leftColumn.size(), 1u);
  EXPECT_EQ(level.rightColumn.size(), 1u);
  EXPECT_EQ(level.GetObject().Children().size(), 2u) << "the ground and one figure";
  EXPECT_EQ(CubesAt(level.leftColumn[0]), placed);
}

TEST_F(TwindleLevelTest, AFailedLevelShrinksEveryHalfAway) {
  TwindleLevel& level = Start(3);
  Dispatch<twindle::LevelFailing>();
  RunFrames(16);  // 0.25 s
  for (const auto* column : {&level.leftColumn, &level.rightColumn}) {
    for (const Ref<Figure>& half : *column)
      EXPECT_EQ(half.Get()->GetObject().GetTransform().LocalScale(), glm::vec3(0.0f));
  }
}

// Fewer spawn points than halves leave the rest where they were made; more are ignored.
TEST_F(TwindleLevelTest, ACustomLevelPutsItsHalvesAtThePointsUnshuffled) {
  PlantArea("Area_C", Pips(2), "TwindleCustomLevel",
            R"(, "leftColumnSpawnPoints": [[-2, 0, 1], [-2, 0, 4], [-2, 0, 7]],
                 "rightColumnSpawnPoints": [[2, 0, 1]])");
  TwindleLevel& level = PlaceArea("Area_C");
  Dispatch<twindle::LevelStarted>();
  ASSERT_EQ(level.rightColumn.size(), 2u);
  EXPECT_EQ(PartnerRows(level), (std::vector<int>{0, 1}));
  const auto origin = [](const Ref<Figure>& half) {
    return half.Get()->GetObject().GetTransform().Position();
  };
  EXPECT_EQ(origin(level.leftColumn[0]), glm::vec3(-2, 0, 1));
  EXPECT_EQ(origin(level.leftColumn[1]), glm::vec3(-2, 0, 4));
  EXPECT_EQ(origin(level.rightColumn[0]), glm::vec3(2, 0, 1));
  EXPECT_EQ(origin(level.rightColumn[1]), glm::vec3(0, 0, 0));
}

// Halves that do not make one a column stop the level by name, with nothing made.
TEST_F(TwindleLevelTest, FiguresThatDoNotCutInTwoStopTheLevelByName) {
  struct Case {
    int halves;
    const char* message;
  };
  const Case cases[] = {
      {1, "the figure has 1 halves where it needs two"},
      {3, "the figure has 3 halves where it needs two"},
      {4, "the figure has 4 halves where it needs two"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.halves);
    log.Clear();
    const std::string name = "Cut_" + std::to_string(test.halves);
    PlantFigure(name, test.halves);
    PlantArea(name + "_Area", {"Pip", name});
    TwindleLevel& level = PlaceArea(name + "_Area");
    ASSERT_NO_THROW(Dispatch<twindle::LevelStarted>());
    EXPECT_TRUE(level.leftColumn.empty());
    EXPECT_TRUE(level.rightColumn.empty());
    EXPECT_EQ(level.GetObject().Children().size(), 1u) << "only the ground";
    EXPECT_EQ(
        log.Texts(engine::LogLevel::Error),
        std::vector<std::string>{"<color=red>Cannot lay out " + name + "_Area: Levels/Figures/" +
                                 name + ": " + test.message + "</color>"});
    world.Destroy(level.GetObject());
    RunFrames(1);
  }
}

// One run of the game's layout for a seed: each level size in turn, each level gone before the
// next.
class LayoutRun final : public game_test::GameStage {
 public:
  explicit LayoutRun(std::uint64_t seed) : GameStage(seed) {
    PlantFigure("Pip");
    Install();
  }
  void TestBody() override {}

  // For each level size, the partner row of each right row.
  std::vector<std::vector<int>> Deal(int fromPairs, int toPairs) {
    std::vector<std::vector<int>> deals;
    for (int pairs = fromPairs; pairs <= toPairs; ++pairs) {
      const std::string id = "Area_" + std::to_string(pairs);
      PlantArea(id, Pips(pairs));
      TwindleLevel& level = PlaceArea(id);
      Dispatch<twindle::LevelStarted>();
      std::vector<int> rows;
      for (const Ref<Figure>& right : level.rightColumn) {
        for (std::size_t row = 0; row < level.leftColumn.size(); ++row) {
          if (CopyOf(level.leftColumn[row]) == CopyOf(right)) rows.push_back(static_cast<int>(row));
        }
      }
      deals.push_back(rows);
      world.Destroy(level.GetObject());
      RunFrames(1);
    }
    return deals;
  }
};

// Over many seeds: every deal is a permutation in which no right half but the last faces its
// partner; the same seed deals the same; the seeds do not all deal alike.
TEST(TwindleLevelShuffleTest, NoHalfButTheLastFacesItsPartnerAndASeedFixesTheDeal) {
  std::set<std::vector<int>> fivePairDeals;
  for (std::uint64_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    const auto deals = LayoutRun(seed).Deal(1, 6);
    EXPECT_EQ(LayoutRun(seed).Deal(1, 6), deals);
    for (const std::vector<int>& rows : deals) {
      std::vector<int> sorted = rows;
      std::sort(sorted.begin(), sorted.end());
      for (std::size_t index = 0; index < sorted.size(); ++index)
        EXPECT_EQ(sorted[index], static_cast<int>(index)) << "not a permutation";
      for (std::size_t index = 0; index + 1 < rows.size(); ++index)
        EXPECT_NE(rows[index], static_cast<int>(index)) << rows.size() << " pairs";
    }
    fivePairDeals.insert(deals[4]);
  }
  EXPECT_GT(fivePairDeals.size(), 5u);
}

}  // namespace
