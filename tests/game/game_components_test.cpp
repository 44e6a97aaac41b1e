/*
 * Parses figures and areas from JSON text and checks that their copies have fields and references
 * filled in, and that the content checks refuse broken levels with an exact message. The fixture
 * registers the component types before it parses its whole figure, because a template names its
 * components by type. Small lookup functions give out parsed figures by path, where the game would
 * load them from resources. The refusal tests make no copy in the world: they read the root
 * component from the template itself.
 */
#include "game/game_components.h"

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_components.h"
#include "engine/render/engine_components.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_components.h"
#include "flow/template_area.h"
#include "game/cube.h"
#include "game/figure.h"
#include "game/figures_controller.h"
#include "game/gathered_figure.h"
#include "game/level_content_check.h"
#include "game/twindle_level.h"
#include "support/headless_engine.h"

namespace {

using engine::Object;
using twindle::Cube;
using twindle::Figure;
using twindle::GatheredFigure;

// A figure of two halves, one cube each, as the generator writes them.
constexpr std::string_view kFigure = R"({
  "name": "GatheredFigure_Pip", "components": [ { "type": "GatheredFigure", "figures": ["Left", "Right"] } ],
  "children": [
    { "name": "Left", "components": [ { "type": "Figure", "boxColliders": ["Cubes/Cube_0_0"],
        "cubes": ["Cubes/Cube_0_0"], "cubesRoot": "Cubes", "shakeAnimation": "." },
        { "type": "TweenAnimation", "kind": "Shake", "autoKill": false } ],
      "children": [ { "name": "Cubes", "position": [-0.5, 0, 0], "components": [ { "type": "CubesRoot" } ],
        "children": [ { "name": "Cube_0_0", "layer": 2, "components": [
          { "type": "MeshRenderer", "color": [1, 0, 0, 1] }, { "type": "BoxCollider" },
          { "type": "RigidBody", "isKinematic": true, "useGravity": false },
          { "type": "TrailRenderer", "materials": [ { "color": [1, 1, 1, 1] }, { "color": [1, 0, 0, 1] } ] },
          { "type": "TweenAnimation", "id": "1", "kind": "Fade" },
          { "type": "Cube", "rb": ".", "cubeRenderer": ".", "trailRenderer": ".", "disappearAnimation": "." } ] } ] } ] },
    { "name": "Right", "components": [ { "type": "Figure", "cubes": ["Cubes/Cube_1_0"], "cubesRoot": "Cubes" } ],
      "children": [ { "name": "Cubes", "components": [ { "type": "CubesRoot" } ],
        "children": [ { "name": "Cube_1_0", "components": [ { "type": "Cube" } ] } ] } ] }
  ]
})";

// The level lists its figure by path, so this text needs a lookup that knows the path. The level's
// layerMask and the controller's figureLayer differ, so a mix-up of the two would show.
constexpr std::string_view kArea = R"({
  "name": "Area_1", "components": [
    { "type": "TemplateArea", "areaId": "Area_1" },
    { "type": "TwindleLevel", "layerMask": 2,
      "gatheredFigures": [ { "GatheredFigure": "Levels/Figures/GatheredFigure_Pip", "Angle": 15 } ] },
    { "type": "FiguresController", "figureLayer": 4, "planeLayer": 2 } ]
})";

class GameComponentsTest : public testing::Test {
 protected:
  GameComponentsTest() {
    engine::RegisterEngineComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterTweenComponents();
    // Registered on its own, under the name that the type field in kArea uses.
    engine::ComponentRegistry::Shared().Register<twindle::TemplateArea>("TemplateArea");
    twindle::RegisterGameComponents();
    // The path given here is what Path() returns and what the lookups below compare with. An empty
    // lookup is enough, as the figure refers to no other template.
    figure = engine::Template::Parse(kFigure, "Levels/Figures/GatheredFigure_Pip", {});
  }

  // The world is built on this engine, so the order of the two members matters: the engine is made
  // first and destroyed last.
  support::HeadlessEngine headless;
  engine::World world{headless.engine};
  std::shared_ptr<const engine::Template> figure;
};

// Reference fields in the JSON are paths from the object that holds the component, and "." is that
// object itself. After the copy they have to lead to the copy's own objects and components.
TEST_F(GameComponentsTest, AWholeFigureCopiesWithEveryReferenceIntoTheCopy) {
  const Object& copy = world.Instantiate(*figure);
  const auto& gathered = *copy.GetComponent<GatheredFigure>();
  ASSERT_EQ(gathered.figures.size(), 2u);
  const Figure& left = *gathered.figures[0].Get();
  // Compared by address, so an equal object elsewhere, such as one that belongs to the template,
  // would not do.
  EXPECT_EQ(&left.GetObject(), copy.Find("Left"));
  EXPECT_EQ(left.cubesRoot.Get(), copy.Find("Left/Cubes"));
  ASSERT_EQ(left.cubes.size(), 1u);
  const Cube& cube = *left.cubes[0].Get();
  const Object* cubeObject = copy.Find("Left/Cubes/Cube_0_0");
  EXPECT_EQ(&cube.GetObject(), cubeObject);
  // The body, the trail and the animation are all written as "." on the cube; the type of each
  // field picks the component on that one object.
  EXPECT_EQ(cube.rb.Get(), cubeObject->GetComponent<engine::RigidBody>());
  EXPECT_EQ(cube.trailRenderer.Get(), cubeObject->GetComponent<engine::TrailRenderer>());
  EXPECT_EQ(cube.disappearAnimation.Get(), cubeObject->GetComponent<engine::TweenAnimation>());
  EXPECT_EQ(cube.cubeRenderer.Get()->Color(), glm::vec4(1, 0, 0, 1));
  ASSERT_EQ(left.boxColliders.size(), 1u);
  EXPECT_EQ(left.shakeAnimation.Get(), copy.Find("Left")->GetComponent<engine::TweenAnimation>());
  EXPECT_FALSE(left.isUp);
  EXPECT_FALSE(left.isInMergeProcess);
  // The JSON gives no floatAnimation, and a reference left out comes back empty instead of failing
  // the parse.
  EXPECT_EQ(gathered.figures[1].Get()->floatAnimation.Get(), nullptr);
}

TEST_F(GameComponentsTest, AnAreaCarriesItsIdLevelAndController) {
  // Knows just the figure that kArea lists and answers null for other paths.
  const engine::TemplateLookup lookup = [this](std::string_view path) {
    return path == figure->Path() ? figure : nullptr;
  };
  const auto area = engine::Template::Parse(kArea, "Levels/Generated/Area_1", lookup);
  const Object& copy = world.Instantiate(*area);
  EXPECT_EQ(copy.GetComponent<twindle::TemplateArea>()->areaId, "Area_1");
  const auto& level = *copy.GetComponent<twindle::TwindleLevel>();
  EXPECT_EQ(level.layerMask, engine::LayerMask(2));
  ASSERT_EQ(level.gatheredFigures.size(), 1u);
  // Compares the pointers: the entry holds the very template that the lookup returned, not a
  // second parse of it.
  EXPECT_EQ(level.gatheredFigures[0].GatheredFigure.value, figure);
  EXPECT_EQ(level.gatheredFigures[0].Angle, 15);
  EXPECT_EQ(copy.GetComponent<twindle::FiguresController>()->figureLayer, engine::LayerMask(4));
}

}  // namespace

namespace {

// What play would trip over is refused with the template and the entry named.
TEST_F(GameComponentsTest, BrokenAuthoredLevelsAreRefusedByName) {
  // Parsing accepts a figure with a single half; the count is judged later, by the level check.
  const auto oneHalf = engine::Template::Parse(
      R"({ "name": "GatheredFigure_Odd", "components": [ { "type": "GatheredFigure", "figures": ["Left"] } ],
           "children": [ { "name": "Left", "components": [ { "type": "Figure" } ] } ] })",
      "Levels/Figures/GatheredFigure_Odd", {});
  const engine::TemplateLookup lookup = [&](std::string_view path) {
    if (path == figure->Path()) return figure;
    return path == oneHalf->Path() ? oneHalf : nullptr;
  };
  struct Case {
    std::string_view area;
    std::string_view message;
  };
  // The cases differ in whom the message names. In the second, the whole figure comes first, so
  // the check has to look past it, and it names the path of the odd figure. In the third there is
  // no template to name, so the area and the index 0 are given instead. In the last, one figure
  // brings one left and one right half: the single left point is enough, and the empty right list
  // is refused.
  const Case cases[] = {
      {R"({ "name": "Area_1", "components": [ { "type": "TwindleLevel" } ] })",
       "Levels/Generated/Area_1: the level has no figures"},
      {R"({ "name": "Area_1", "components": [ { "type": "TwindleLevel", "gatheredFigures": [
           { "GatheredFigure": "Levels/Figures/GatheredFigure_Pip" },
           { "GatheredFigure": "Levels/Figures/GatheredFigure_Odd" } ] } ] })",
       "Levels/Figures/GatheredFigure_Odd: the figure has 1 halves where it needs two"},
      {R"({ "name": "Area_1", "components": [ { "type": "TwindleLevel", "gatheredFigures": [ {} ] } ] })",
       "Levels/Generated/Area_1: figure 0 has no template"},
      {R"({ "name": "Area_1", "components": [ { "type": "TwindleCustomLevel",
           "gatheredFigures": [ { "GatheredFigure": "Levels/Figures/GatheredFigure_Pip" } ],
           "leftColumnSpawnPoints": [[0, 0, 0]], "rightColumnSpawnPoints": [] } ] })",
       "Levels/Generated/Area_1: 0 right spawn points for 1 right halves"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.message);
    const auto area = engine::Template::Parse(test.area, "Levels/Generated/Area_1", lookup);
    // The last case declares a TwindleCustomLevel, and it too is found here as a TwindleLevel, so
    // both kinds go through the same check.
    const auto* level = area->RootComponent<twindle::TwindleLevel>();
    ASSERT_NE(level, nullptr);
    try {
      // Reached only if the check throws nothing. It marks the case as failed and lets the loop go
      // on to the next one.
      twindle::CheckLevelView(*level, area->Path());
      ADD_FAILURE() << "no error";
    } catch (const twindle::LevelContentError& error) {
      EXPECT_EQ(std::string_view(error.what()), test.message);
    }
  }
  // The shipped shape passes.
  const auto good = engine::Template::Parse(kArea, "Levels/Generated/Area_1", lookup);
  // No message is expected here, so a placeholder path will do.
  EXPECT_NO_THROW(twindle::CheckLevelView(*good->RootComponent<twindle::TwindleLevel>(), "x"));
}

}  // namespace

namespace {

// Any count of halves but two would leave a column longer than the rows, or a pair that can
// never be made.
TEST_F(GameComponentsTest, AWholeFigureOfOtherThanTwoHalvesIsRefused) {
  // The counts lie on both sides of two and include even ones, so a check for at least two halves,
  // or for an even number, would not pass.
  for (const int halves : {0, 1, 3, 4}) {
    SCOPED_TRACE(halves);
    std::string names;
    std::string children;
    for (int index = 0; index < halves; ++index) {
      // The figures list and the children must use the same names, as the figure finds its halves
      // by them. For 3 halves the list reads "H0", "H1", "H2"; for 0 both texts stay empty and the
      // JSON gets empty arrays.
      names += (index == 0 ? "\"H" : ", \"H") + std::to_string(index) + "\"";
      // One operand has to be a std::string, because two plain literals cannot be joined with a
      // plus.
      children += (index == 0 ? "" : ", ") + std::string(R"({ "name": "H)") +
                  std::to_string(index) + R"(", "components": [ { "type": "Figure" } ] })";
    }
    const auto cut = engine::Template::Parse(
        R"({ "name": "GatheredFigure_Cut", "components": [ { "type": "GatheredFigure", "figures": [)" +
            names + R"(] } ], "children": [)" + children + "] }",
        "Levels/Figures/GatheredFigure_Cut", {});
    try {
      // The figure check is called directly, with no area around it, and words its error just as
      // the level check does for a bad entry.
      twindle::CheckGatheredFigure(*cut->RootComponent<GatheredFigure>(), cut->Path());
      ADD_FAILURE() << "no error";
    } catch (const twindle::LevelContentError& error) {
      EXPECT_EQ(std::string(error.what()), "Levels/Figures/GatheredFigure_Cut: the figure has " +
                                               std::to_string(halves) +
                                               " halves where it needs two");
    }
  }
}

}  // namespace
