// Reading authoring grids and the whole-figure templates made from them.

#include "figure_grid.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/physics/physics_components.h"
#include "engine/render/engine_components.h"
#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_components.h"
#include "figure_template.h"
#include "game/cube.h"
#include "game/figure.h"
#include "game/game_components.h"
#include "game/gathered_figure.h"
#include "support/headless_engine.h"

namespace {

using twindle::FigureGridError;
using twindle::ParseFigureGrid;

// The bar splits a row into its left and right cells. Row 1 is cut after one cell and row 2 after
// two, so the left half gets three cubes and the right half one.
constexpr std::string_view kSquare = R"(# A 2×2 figure cut on a step.
name: Square
colors:
  r #FF0000
  b #0000FF
grid:
  r|b
  rb|
)";

TEST(FigureGridTest, ReadsTheCellsColoursAndCutOfATwoByTwoFigure) {
  const auto data = ParseFigureGrid(kSquare);
  EXPECT_EQ(data.id, "GatheredFigure_Square");
  EXPECT_EQ(data.width, 2);
  EXPECT_EQ(data.height, 2);
  // Cells are stored row by row as palette numbers counted from one: r is 1 and b is 2, while the
  // palette itself is indexed from zero, so blue sits at palette[1] below.
  EXPECT_EQ(data.matrix.values, (std::vector<std::int32_t>{1, 2, 1, 2}));
  // One entry per row: the number of cells left of the bar.
  EXPECT_EQ(data.cut, (std::vector<std::int32_t>{1, 2}));
  ASSERT_EQ(data.palette.size(), 2u);
  EXPECT_EQ(data.palette[1], glm::vec4(0, 0, 1, 1));
}

TEST(FigureGridTest, RefusesGridsThatWouldMakeABadFigure) {
  struct Case {
    std::string_view name;
    std::string_view grid;
    std::string_view message;
  };
  // The grids are built to break one rule apiece, so the expected message is unambiguous. Rows are
  // numbered from one in the messages, and "Bad" from the shared header shows up in the prefix as
  // the figure's id.
  const Case cases[] = {
      {"ragged rows", "r|b\nrbr|\n", "GatheredFigure_Bad: row 2 has 3 cells where row 1 has 2"},
      {"no cut mark", "r|b\nrb\n", "GatheredFigure_Bad: row 2 has no cut mark '|'"},
      {"two cut marks", "r|b|\nrb|\n", "GatheredFigure_Bad: row 1 has more than one cut mark"},
      {"straight cut", "r|b\nr|b\n", "GatheredFigure_Bad: the cut is a straight line"},
      {"left side empty", ".|r\n|rr\n", "GatheredFigure_Bad: the cut leaves the left half empty"},
      {"right side empty", "r|.\nr.|\n", "GatheredFigure_Bad: the cut leaves the right half empty"},
      {"unknown colour", "r|x\nrb|\n", "GatheredFigure_Bad: row 1 uses the unknown colour 'x'"},
      {"no rows", "", "GatheredFigure_Bad: no grid rows"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Only r and b are declared here, which is what makes x unknown in its case. The grid comes
    // last, so an empty one simply ends the text after "grid:".
    const std::string text =
        "name: Bad\ncolors:\n  r #FF0000\n  b #0000FF\ngrid:\n" + std::string(test.grid);
    try {
      static_cast<void>(ParseFigureGrid(text));
      // Reached only if parsing returned. This failure is not fatal, so the remaining cases still
      // run; an exception of another type would leave the loop and fail the whole test.
      ADD_FAILURE() << "no error";
    } catch (const FigureGridError& error) {
      EXPECT_EQ(std::string_view(error.what()), test.message);
    }
  }
}

// Registers the engine's and the game's component types before a test body parses a template that
// uses them.
class FigureTemplateTest : public testing::Test {
 protected:
  FigureTemplateTest() {
    engine::RegisterEngineComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterTweenComponents();
    twindle::RegisterGameComponents();
  }

  // Must be declared before world, which is built from its engine and has to be destroyed first.
  support::HeadlessEngine headless;
  engine::World world{headless.engine};
};

// Generate, load, copy: the copy has the grid's cubes in the grid's colours, split at the cut.
TEST_F(FigureTemplateTest, AGeneratedFigureLoadsAndCopiesWithTheGridsCubes) {
  const auto data = ParseFigureGrid(kSquare);
  // The template goes through its JSON text and back, so the test covers what would be read from a
  // file and not just the generator's in-memory result.
  const auto original = engine::Template::Parse(twindle::MakeFigureTemplate(data).dump(),
                                                "Levels/Figures/GatheredFigure_Square", {});
  const engine::Object& copy = world.Instantiate(*original);
  const auto& gathered = *copy.GetComponent<twindle::GatheredFigure>();
  ASSERT_EQ(gathered.figures.size(), 2u);
  // Names give column, then row, both from zero with row 0 on top: Cube_1_0 is the top right cell,
  // the only one right of the cut.
  const std::map<std::string, glm::vec4> leftCubes{
      {"Cube_0_0", {1, 0, 0, 1}}, {"Cube_0_1", {1, 0, 0, 1}}, {"Cube_1_1", {0, 0, 1, 1}}};
  const std::map<std::string, glm::vec4> rightCubes{{"Cube_1_0", {0, 0, 1, 1}}};
  // The order matters: figures[0] is checked as the left half and figures[1] as the right.
  const std::map<std::string, glm::vec4>* expected[] = {&leftCubes, &rightCubes};
  for (std::size_t half = 0; half < 2; ++half) {
    SCOPED_TRACE(half);
    const twindle::Figure& figure = *gathered.figures[half].Get();
    ASSERT_NE(figure.cubesRoot.Get(), nullptr);
    EXPECT_EQ(figure.boxColliders.size(), expected[half]->size());
    // Collected by name and compared as a whole, so the order of the cubes is free, while a
    // missing cube, an unexpected name or a wrong colour fails.
    std::map<std::string, glm::vec4> found;
    for (const auto& cube : figure.cubes) {
      const twindle::Cube& piece = *cube.Get();
      EXPECT_EQ(piece.GetObject().Parent(), figure.cubesRoot.Get());
      EXPECT_EQ(piece.GetObject().Layer(), 2);
      EXPECT_TRUE(piece.rb.Get()->IsKinematic());
      EXPECT_FALSE(piece.rb.Get()->UseGravity());
      // Asserted rather than expected because the next check indexes the second material, whose
      // colour must match the cube's own.
      ASSERT_EQ(piece.trailRenderer.Get()->Materials().size(), 2u);
      EXPECT_EQ(piece.trailRenderer.Get()->Materials()[1].GetColor("_Color"),
                piece.cubeRenderer.Get()->Color());
      EXPECT_EQ(piece.disappearAnimation.Get()->Id(), "1");
      found.emplace(piece.GetObject().Name(), piece.cubeRenderer.Get()->Color());
    }
    EXPECT_EQ(found, *expected[half]);
  }
  // Joined at one point the halves make the whole figure: a cube's place in the figure is its
  // cubes root's offset plus its own.
  const engine::Object& cell = *copy.Find("Right/Cubes/Cube_1_0");
  const glm::vec3 inFigure = copy.Find("Right/Cubes")->GetTransform().LocalPosition() +
                             cell.GetTransform().LocalPosition();
  // Cells are 0.3 wide and the figure is centred on x, so its two columns lie at -0.15 and 0.15.
  // Rows are centred 0.15 and 0.45 above the base; this cube is in the right column and the top
  // row.
  EXPECT_NEAR(inFigure.x, 0.15f, 1e-5);
  EXPECT_NEAR(inFigure.y, 0.45f, 1e-5);
}

// The level stands a half by its cubes root, half a unit above the ground: a root at the
// middle of the half's cubes in x and z, half a unit above the whole figure's base, puts the
// figure's base on the ground.
TEST_F(FigureTemplateTest, EachCubesRootStandsHalfAUnitAboveTheWholeFiguresBase) {
  const auto data = ParseFigureGrid(kSquare);
  const auto original = engine::Template::Parse(twindle::MakeFigureTemplate(data).dump(),
                                                "Levels/Figures/GatheredFigure_Square", {});
  const engine::Object& copy = world.Instantiate(*original);
  const glm::vec3 left = copy.Find("Left/Cubes")->GetTransform().LocalPosition();
  const glm::vec3 right = copy.Find("Right/Cubes")->GetTransform().LocalPosition();
  // The mean over the left half's three cubes: (-0.15 - 0.15 + 0.15) / 3 = -0.05. The right half
  // has one cube, so its root takes that cube's 0.15.
  EXPECT_NEAR(left.x, -0.05f, 1e-4);
  EXPECT_NEAR(right.x, 0.15f, 1e-4);
  EXPECT_NEAR(left.y, 0.5f, 1e-4);
  EXPECT_NEAR(right.y, 0.5f, 1e-4);
  EXPECT_EQ(left.z, 0.0f);
  // The cubes stay where they were in the figure.
  const engine::Object& low = *copy.Find("Left/Cubes/Cube_0_1");
  // The bottom row is centred at 0.15, so with the root at 0.5 the cube's own offset has to be
  // -0.35.
  EXPECT_NEAR(left.y + low.GetTransform().LocalPosition().y, 0.15f, 1e-4);
}

}  // namespace
